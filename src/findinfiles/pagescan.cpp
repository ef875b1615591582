#include "findinfiles/pagescan.h"

#include "encoding/charsetcodec.h"
#include "encoding/charsetdeclaration.h"
#include "encoding/charsetdetection.h"

#include <QString>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

enum class ByteKind : quint8 { Invalid, Single, PairLead, TripleLead };

// The first byte at or after from that is not ASCII, sixteen bytes at a time.
qsizetype skipAscii(const uchar* data, qsizetype from, qsizetype size) {
#if defined(__SSE2__)
    while (from + 16 <= size &&
           _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from))) == 0)
        from += 16;
#endif
    while (from < size && data[from] < 0x80)
        ++from;
    return from;
}

// The converter's answers for one encoding. Its codes are one byte, a lead
// byte and one more, or (EUC-JP, JIS X 0212) 0x8F and two more; which of
// them it takes is asked of the converter, never written down here.
struct CodeTable {
    std::array<ByteKind, 256> kind{};
    std::unique_ptr<std::bitset<65536>> pairs = std::make_unique<std::bitset<65536>>();
    std::unique_ptr<std::bitset<65536>> triples = std::make_unique<std::bitset<65536>>();
    // Every ASCII byte is a character of its own, so runs of them are passed
    // over a block at a time.
    bool asciiIsSingle = false;

    explicit CodeTable(TextEncoding encoding) {
        IconvConverter& converter = CharsetCodec::forEncoding(encoding).converter();
        QString text;
        text.reserve(8);
        auto decodes = [&](const char* code, qsizetype length) {
            // resize keeps the memory, which clear would give back.
            text.resize(0);
            return converter.decode(QByteArrayView(code, length), text) < 0 && text.size() >= 1;
        };
        for (int lead = 0; lead < 256; ++lead) {
            const char one[1] = {char(lead)};
            if (decodes(one, 1)) {
                kind[lead] = ByteKind::Single;
                continue;
            }
            bool pair = false;
            for (int trail = 0; trail < 256; ++trail) {
                const char two[2] = {char(lead), char(trail)};
                if (decodes(two, 2)) {
                    pairs->set(size_t(lead << 8 | trail));
                    pair = true;
                }
            }
            if (pair) {
                kind[lead] = ByteKind::PairLead;
                continue;
            }
            if (encoding == TextEncoding::EucJp && lead == 0x8F) {
                for (int second = 0; second < 256; ++second) {
                    for (int third = 0; third < 256; ++third) {
                        const char three[3] = {char(lead), char(second), char(third)};
                        if (decodes(three, 3))
                            triples->set(size_t(second << 8 | third));
                    }
                }
                kind[lead] = ByteKind::TripleLead;
            }
        }
        asciiIsSingle = std::all_of(kind.begin(), kind.begin() + 0x80,
                                    [](ByteKind k) { return k == ByteKind::Single; });
    }

    bool decodesWhole(QByteArrayView bytes) const {
        const auto* p = reinterpret_cast<const uchar*>(bytes.data());
        const qsizetype n = bytes.size();
        for (qsizetype i = 0; i < n;) {
            const uchar b = p[i];
            if (b < 0x80 && asciiIsSingle) {
                i = skipAscii(p, i, n);
                continue;
            }
            switch (kind[b]) {
            case ByteKind::Single:
                ++i;
                break;
            case ByteKind::PairLead:
                if (i + 1 >= n || !pairs->test(size_t(b << 8 | p[i + 1])))
                    return false;
                i += 2;
                break;
            case ByteKind::TripleLead:
                if (i + 2 >= n || !triples->test(size_t(p[i + 1] << 8 | p[i + 2])))
                    return false;
                i += 3;
                break;
            case ByteKind::Invalid:
                return false;
            }
        }
        return true;
    }

    QList<QByteArray> codes() const {
        QList<QByteArray> list;
        for (int lead = 0; lead < 256; ++lead) {
            switch (kind[lead]) {
            case ByteKind::Single:
                list.append(QByteArray(1, char(lead)));
                break;
            case ByteKind::PairLead:
                for (int trail = 0; trail < 256; ++trail)
                    if (pairs->test(size_t(lead << 8 | trail))) {
                        const char code[2] = {char(lead), char(trail)};
                        list.append(QByteArray(code, 2));
                    }
                break;
            case ByteKind::TripleLead:
                for (int rest = 0; rest < 65536; ++rest)
                    if (triples->test(size_t(rest))) {
                        const char code[3] = {char(lead), char(rest >> 8), char(rest & 0xFF)};
                        list.append(QByteArray(code, 3));
                    }
                break;
            case ByteKind::Invalid:
                break;
            }
        }
        return list;
    }
};

const CodeTable* tableFor(TextEncoding encoding) {
    static std::once_flag cp932Once;
    static std::once_flag eucJpOnce;
    static std::unique_ptr<CodeTable> cp932;
    static std::unique_ptr<CodeTable> eucJp;
    switch (encoding) {
    case TextEncoding::Cp932:
        std::call_once(cp932Once, [] { cp932 = std::make_unique<CodeTable>(TextEncoding::Cp932); });
        return cp932.get();
    case TextEncoding::EucJp:
        std::call_once(eucJpOnce, [] { eucJp = std::make_unique<CodeTable>(TextEncoding::EucJp); });
        return eucJp.get();
    default:
        return nullptr;
    }
}

// What detection asks of a page's UTF-8, from profileUtf8 taken piece by
// piece, so that a page that cannot look like UTF-8 any more is left at that
// without reading the rest. Pieces end just after an ASCII byte, which no
// character or fault of UTF-8 holds, so the counts add up to the whole
// page's and a fault cut short can only be the page's last.
struct Utf8Verdict {
    bool valid = true;
    bool looksLikeUtf8 = false;
    bool eightBit = false;
};

Utf8Verdict utf8Verdict(QByteArrayView bytes) {
    constexpr qsizetype Piece = 4096;
    Utf8Profile sum;
    const qsizetype size = bytes.size();
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    for (qsizetype at = 0; at < size;) {
        // Runs of ASCII count for nothing.
        at = skipAscii(data, at, size);
        if (at >= size)
            break;
        qsizetype end = std::min(size, at + Piece);
        while (end < size && uchar(bytes[end - 1]) >= 0x80)
            ++end;
        const Utf8Profile piece = profileUtf8(bytes.sliced(at, end - at));
        sum.characters += piece.characters;
        sum.faults += piece.faults;
        if (piece.faults > 0)
            sum.cutShortAtEnd = piece.cutShortAtEnd;
        at = end;
        // Even if every byte left were half of a character, the faults
        // (one of them perhaps a character cut short at the end) outweigh.
        if (sum.faults > 0 && sum.characters + (size - at) / 2 < 4 * (sum.faults - 1))
            return {false, false, true};
    }
    return {sum.isValid(), sum.looksLikeUtf8(), sum.hasEightBitBytes()};
}

} // namespace

std::optional<bool> decodesWhole(QByteArrayView bytes, TextEncoding encoding) {
    const CodeTable* table = tableFor(encoding);
    if (!table)
        return std::nullopt;
    return table->decodesWhole(bytes);
}

QList<QByteArray> characterCodes(TextEncoding encoding) {
    const CodeTable* table = tableFor(encoding);
    return table ? table->codes() : QList<QByteArray>();
}

// decodeText's steps, in its order, with each conversion that only asks
// whether the page is valid answered by decodesWhole.
std::optional<PageEncoding> quickEncoding(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        if (std::memchr(bytes.data(), 0, size_t(bytes.size())))
            return std::nullopt;
        return PageEncoding{TextEncoding::Utf8, true, 3};
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") ||
        std::memchr(bytes.data(), 0, size_t(bytes.size())) ||
        std::memchr(bytes.data(), 0x1B, size_t(bytes.size())))
        return std::nullopt;
    // A page that declares CP932 or EUC-JP and is valid in it needs no
    // look at its UTF-8.
    std::optional<Utf8Verdict> verdict;
    auto utf8 = [&]() -> const Utf8Verdict& {
        if (!verdict)
            verdict = utf8Verdict(bytes);
        return *verdict;
    };
    if (const std::optional<TextEncoding> declared = findCharsetDeclaration(bytes).encoding) {
        switch (*declared) {
        case TextEncoding::Utf8:
            if (utf8().valid)
                return PageEncoding{TextEncoding::Utf8};
            break;
        case TextEncoding::Iso2022Jp:
            return std::nullopt;
        case TextEncoding::Cp932:
        case TextEncoding::EucJp: {
            const std::optional<bool> valid = decodesWhole(bytes, *declared);
            if (!valid)
                return std::nullopt;
            if (*valid)
                return PageEncoding{*declared};
            break;
        }
        case TextEncoding::Utf16Le:
        case TextEncoding::Utf16Be:
            break;
        }
    }
    if (utf8().looksLikeUtf8)
        return PageEncoding{TextEncoding::Utf8};
    // Without eight-bit bytes and escapes (none here), a page is CP932.
    if (!utf8().eightBit)
        return PageEncoding{TextEncoding::Cp932};
    const std::optional<bool> cp932 = decodesWhole(bytes, TextEncoding::Cp932);
    const std::optional<bool> eucJp = decodesWhole(bytes, TextEncoding::EucJp);
    if (!cp932 || !eucJp)
        return std::nullopt;
    if (*eucJp && (!*cp932 || japaneseScore(bytes, TextEncoding::EucJp) >
                                  japaneseScore(bytes, TextEncoding::Cp932)))
        return PageEncoding{TextEncoding::EucJp};
    return PageEncoding{TextEncoding::Cp932};
}
