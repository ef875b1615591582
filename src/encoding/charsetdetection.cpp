/*
 * Decides which encoding a page's bytes are in, by asking an EncodingProbe questions in a fixed
 * order and handing the first match to probe.settle. A missing answer from the probe ends
 * detection with nothing. The UTF-8 measure reads runs of non-ASCII bytes, skipping ASCII in
 * blocks, and counts well-formed characters against faults. A page that is 8-bit but not UTF-8
 * goes to whichever of EUC-JP or CP932 decodes it; when both do, the Japanese score settles it.
 */
#include "encoding/charsetdetection.h"

#include "encoding/charsetcodec.h"
#include "encoding/charsetdeclaration.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A page that looks like UTF-8 has at least this many well-formed characters
// for each fault.
constexpr qsizetype CharactersPerFault = 4;

// The first byte at or after from that is not ASCII, sixteen bytes at a time
// where the processor has SSE2 (every x86-64 has).
qsizetype skipAscii(const uchar* data, qsizetype from, qsizetype size) {
#if defined(__SSE2__)
    // The movemask gathers the top bit of each of the sixteen bytes, so zero means all sixteen are
    // ASCII.
    while (from + 16 <= size &&
           _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from))) == 0)
        from += 16;
#endif
    // Finishes the last fewer than sixteen bytes, or every byte without SSE2.
    while (from < size && data[from] < 0x80)
        ++from;
    return from;
}

// An inclusive range of two-byte codes, lead byte in the high eight bits, and the points each code
// in it scores.
struct CodeRange {
    uint first;
    uint last;
    int points;
};

// Hiragana, katakana and first-level kanji of JIS X 0208 (rows 4, 5 and 16
// to 47) in the two encodings.
constexpr CodeRange Cp932Ranges[] = {
    {0x829F, 0x82F1, 1},
    {0x8340, 0x8396, 1},
    {0x889F, 0x9872, 1},
};
constexpr CodeRange EucJpRanges[] = {
    {0xA4A1, 0xA4F3, 1},
    {0xA5A1, 0xA5F6, 1},
    {0xB0A1, 0xCFD3, 1},
};

// Points of the first range holding the code; 0 when none does.
template <std::size_t N> int pointsOf(uint code, const CodeRange (&ranges)[N]) {
    for (const CodeRange& range : ranges) {
        if (code >= range.first && code <= range.last)
            return range.points;
    }
    return 0;
}

qsizetype cp932Score(QByteArrayView bytes) {
    qsizetype score = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar b = uchar(bytes[i]);
        // A1 to DF is a single byte in CP932, a half-width katakana. For example, 82 A0 forms
        // 82A0, which lies in the first range and scores one point.
        if (b >= 0xA1 && b <= 0xDF) {
            --score; // a half-width katakana
            ++i;
        } else if (((b >= 0x81 && b <= 0x9F) || b >= 0xE0) && i + 1 < bytes.size()) {
            score += pointsOf(uint(b) << 8 | uchar(bytes[i + 1]), Cp932Ranges);
            i += 2;
        } else {
            ++i;
        }
    }
    return score;
}

qsizetype eucJpScore(QByteArrayView bytes) {
    qsizetype score = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar b = uchar(bytes[i]);
        // 8E shifts to a half-width katakana that takes two bytes; 8F begins a three-byte JIS X
        // 0212 code that scores nothing.
        if (b == 0x8E) {
            --score; // a half-width katakana
            i += 2;
        } else if (b == 0x8F) {
            i += 3; // JIS X 0212
        } else if (b >= 0xA1 && i + 1 < bytes.size()) {
            // For example, A4 A2 forms A4A2, which lies in the first range and scores one point.
            score += pointsOf(uint(b) << 8 | uchar(bytes[i + 1]), EucJpRanges);
            i += 2;
        } else {
            ++i;
        }
    }
    return score;
}

} // namespace

// The first encoding whose byte order mark prefixes the bytes; nothing when no mark matches.
std::optional<TextEncoding> byteOrderMarkEncoding(QByteArrayView bytes) {
    for (const TextEncoding encoding :
         {TextEncoding::Utf8, TextEncoding::Utf16Le, TextEncoding::Utf16Be}) {
        if (bytes.startsWith(CharsetCodec::byteOrderMark(encoding)))
            return encoding;
    }
    return std::nullopt;
}

bool Utf8Profile::looksLikeUtf8() const {
    // For example, 4 characters and 2 faults, the last cut short, count as 1 fault: 1 × 4 ≤ 4, so
    // the bytes look like UTF-8.
    const qsizetype counted = faults - (cutShortAtEnd ? 1 : 0);
    return characters > 0 && counted * CharactersPerFault <= characters;
}

// The remaining bytes hold at most bytesLeft/2 more characters. For example, 3 faults, 2
// characters and 10 bytes left give 2 + 5 < 4 × 2, so the bytes can no longer look like UTF-8.
bool Utf8Profile::mayStillLookLikeUtf8(qsizetype bytesLeft) const {
    // One of the faults may yet turn out to be a character cut short at the
    // end, which is not counted.
    return faults == 0 || characters + bytesLeft / 2 >= CharactersPerFault * (faults - 1);
}

Utf8Profile profileUtf8(QByteArrayView bytes, Utf8Read read) {
    Utf8Profile profile;
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    // Alternates skipping ASCII with reading one run of non-ASCII bytes.
    for (qsizetype i = 0;;) {
        // Runs of ASCII count for nothing.
        i = skipAscii(data, i, size);
        if (i >= size)
            break;
        do {
            const auto [length, low, high] = utf8Lead(data[i]);
            // fits counts the lead byte and the continuation bytes that match it. A byte that
            // begins nothing has length 0 and is taken alone as one fault.
            int fits = 1;
            while (fits < length && i + fits < size &&
                   (fits == 1 ? data[i + 1] >= low && data[i + 1] <= high
                              : (data[i + fits] & 0xC0) == 0x80))
                ++fits;
            if (length > 0 && fits == length) {
                ++profile.characters;
            } else {
                ++profile.faults;
                // Set on every fault, so it describes only the last one. For example, E3 81 at the
                // very end gives length 3 and fits 2, which reaches the end.
                profile.cutShortAtEnd = length > 0 && i + fits >= size;
            }
            i += fits;
        } while (i < size && data[i] >= 0x80);
        // Checked only between runs, so a stop always falls on an ASCII byte or the end.
        if (read == Utf8Read::WhileItMayLookLikeUtf8 && !profile.mayStillLookLikeUtf8(size - i))
            break;
    }
    return profile;
}

qsizetype japaneseScore(QByteArrayView bytes, TextEncoding encoding) {
    return encoding == TextEncoding::EucJp ? eucJpScore(bytes) : cp932Score(bytes);
}

std::optional<Detection> detectEncoding(QByteArrayView bytes, EncodingProbe& probe) {
    if (const std::optional<TextEncoding> marked = byteOrderMarkEncoding(bytes))
        return probe.settle({false, *marked, true});
    // Every probe answer can be nothing; that ends detection at once.
    const std::optional<bool> nul = probe.holdsNul();
    if (!nul)
        return std::nullopt;
    if (*nul)
        return probe.settle({true});
    const auto found = [&probe](TextEncoding encoding) { return probe.settle({false, encoding}); };

    // A declared charset that fails its check falls through to the general rules below.
    if (const std::optional<TextEncoding> declared = findCharsetDeclaration(bytes).encoding) {
        switch (*declared) {
        case TextEncoding::Utf8: {
            const std::optional<Utf8Verdict> utf8 = probe.utf8();
            if (!utf8)
                return std::nullopt;
            if (utf8->valid)
                return found(TextEncoding::Utf8);
            break;
        }
        case TextEncoding::Iso2022Jp: {
            const std::optional<Utf8Verdict> utf8 = probe.utf8();
            if (!utf8)
                return std::nullopt;
            // A declaration of ISO-2022-JP counts only when every byte is 7-bit.
            if (utf8->eightBit)
                break;
            const std::optional<bool> decodes = probe.decodes(TextEncoding::Iso2022Jp);
            if (!decodes)
                return std::nullopt;
            if (*decodes)
                return found(TextEncoding::Iso2022Jp);
            break;
        }
        case TextEncoding::Cp932:
        case TextEncoding::EucJp: {
            const std::optional<bool> decodes = probe.decodes(*declared);
            if (!decodes)
                return std::nullopt;
            if (*decodes)
                return found(*declared);
            break;
        }
        case TextEncoding::Utf16Le:
        case TextEncoding::Utf16Be:
            // Names of UTF-16 mean UTF-8 (see encodingForCharsetName).
            break;
        }
    }

    const std::optional<Utf8Verdict> utf8 = probe.utf8();
    if (!utf8)
        return std::nullopt;
    if (utf8->looksLikeUtf8)
        return found(TextEncoding::Utf8);
    // All bytes are 7-bit, so only ISO-2022-JP escapes can set this page apart from CP932.
    if (!utf8->eightBit) {
        const std::optional<bool> escape = probe.holdsEscape();
        if (!escape)
            return std::nullopt;
        if (*escape) {
            const std::optional<bool> decodes = probe.decodes(TextEncoding::Iso2022Jp);
            if (!decodes)
                return std::nullopt;
            if (*decodes)
                return found(TextEncoding::Iso2022Jp);
        }
        return found(TextEncoding::Cp932);
    }
    const std::optional<bool> cp932 = probe.decodes(TextEncoding::Cp932);
    if (!cp932)
        return std::nullopt;
    const std::optional<bool> eucJp = probe.decodes(TextEncoding::EucJp);
    if (!eucJp)
        return std::nullopt;
    // EUC-JP needs to decode, and CP932 either fails to decode or scores lower; equal scores go to
    // CP932.
    if (*eucJp && (!*cp932 || japaneseScore(bytes, TextEncoding::EucJp) >
                                  japaneseScore(bytes, TextEncoding::Cp932)))
        return found(TextEncoding::EucJp);
    return found(TextEncoding::Cp932);
}
