#include "findinfiles/pagescan.h"

#include "encoding/charsetcodec.h"
#include "encoding/charsetdeclaration.h"
#include "encoding/charsetdetection.h"

#include <QString>
#include <QtEndian>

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

// How far a quick read of a page got. A NUL byte (no text page) or an
// escape (ISO-2022-JP) anywhere sends the page to be decoded whole, so a read
// stops at the first one; a read that ends Valid has seen every byte and none
// of them.
enum class Scan { Valid, Invalid, Stop };

bool isStopByte(uchar b) {
    return b == 0x00 || b == 0x1B;
}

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

// Eight bytes read as one word, whatever the alignment.
quint64 wordAt(const uchar* data) {
    quint64 word;
    std::memcpy(&word, data, sizeof word);
    return word;
}

// Whether a byte of the word is zero (the usual bit trick: only a zero byte
// borrows into its own top bit).
bool holdsZeroByte(quint64 word) {
    constexpr quint64 Ones = 0x0101010101010101;
    constexpr quint64 Tops = 0x8080808080808080;
    return ((word - Ones) & ~word & Tops) != 0;
}

// The first byte at or after from that is not ASCII or is a stop byte:
// sixteen bytes at a time where the processor has SSE2 (every x86-64 has),
// eight at a time otherwise and for what is left.
qsizetype skipPlainAscii(const uchar* data, qsizetype from, qsizetype size) {
#if defined(__SSE2__)
    const __m128i nul = _mm_setzero_si128();
    const __m128i escape = _mm_set1_epi8(0x1B);
    while (from + 16 <= size) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
        const uint marks = uint(_mm_movemask_epi8(_mm_or_si128(
            block, _mm_or_si128(_mm_cmpeq_epi8(block, nul), _mm_cmpeq_epi8(block, escape)))));
        if (marks)
            return from + qCountTrailingZeroBits(marks);
        from += 16;
    }
#endif
    constexpr quint64 Tops = 0x8080808080808080;
    constexpr quint64 Escapes = 0x1B1B1B1B1B1B1B1B;
    while (from + 8 <= size) {
        const quint64 word = wordAt(data + from);
        if ((word & Tops) || holdsZeroByte(word) || holdsZeroByte(word ^ Escapes))
            break;
        from += 8;
    }
    while (from < size && data[from] < 0x80 && !isStopByte(data[from]))
        ++from;
    return from;
}

// What a byte begins in UTF-8: a character of `length` bytes whose second
// byte lies in [low, high] (the rest in 80 to BF), or nothing (length 0).
struct Utf8Lead {
    int length = 0;
    uchar low = 0x80;
    uchar high = 0xBF;
};

Utf8Lead utf8Lead(uchar b) {
    if (b >= 0xC2 && b <= 0xDF)
        return {2};
    if (b >= 0xE0 && b <= 0xEF)
        return {3, uchar(b == 0xE0 ? 0xA0 : 0x80), uchar(b == 0xED ? 0x9F : 0xBF)};
    if (b >= 0xF0 && b <= 0xF4)
        return {4, uchar(b == 0xF0 ? 0x90 : 0x80), uchar(b == 0xF4 ? 0x8F : 0xBF)};
    return {};
}

// The UTF-8 validity read that detection makes (profileUtf8: a fault is a
// byte that begins no character or a character that breaks off), answering
// only "valid or not", for the pages that turn out valid: every UTF-8 page.
// eightBit tells whether a character of two bytes or more was seen.
Scan scanUtf8(const uchar* data, qsizetype size, bool* eightBit) {
    qsizetype i = 0;
    *eightBit = false;
    while (true) {
        i = skipPlainAscii(data, i, size);
        if (i >= size)
            return Scan::Valid;
        if (data[i] < 0x80)
            return Scan::Stop;
        *eightBit = true;
        // A run of characters, the three-byte ones of Japanese text first.
        do {
            // Those led by E1 to EF but ED (where the second byte's range is
            // the usual one) are checked with one load each.
            while (i + 4 <= size) {
                quint32 word;
                std::memcpy(&word, data + i, sizeof word);
                word = qFromLittleEndian(word);
                const uint lead = word & 0xFF;
                if ((word & 0xC0C0F0) != 0x8080E0 || lead == 0xE0 || lead == 0xED)
                    break;
                i += 3;
            }
            if (i >= size || data[i] < 0x80)
                break;
            const Utf8Lead lead = utf8Lead(data[i]);
            if (lead.length == 0 || i + lead.length > size || data[i + 1] < lead.low ||
                data[i + 1] > lead.high)
                return Scan::Invalid;
            for (int k = 2; k < lead.length; ++k) {
                if ((data[i + k] & 0xC0) != 0x80)
                    return Scan::Invalid;
            }
            i += lead.length;
        } while (i < size && data[i] >= 0x80);
    }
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
    // For the quick read, without the codes that hold a stop byte: the
    // pairs a byte each, indexed by the two bytes read as one little-endian
    // number (the second byte high), so that a pair is checked with one load
    // and one test (1 also says the first byte leads a pair); the triples as
    // plain bits.
    std::unique_ptr<std::array<quint8, 65536>> pairAsRead =
        std::make_unique<std::array<quint8, 65536>>();
    std::array<quint64, 1024> scanTriples{};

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
        // The quick read takes no code with a stop byte in it: a page with
        // one is decoded whole whatever else it holds.
        for (int code = 0; code < 65536; ++code) {
            if (isStopByte(uchar(code >> 8)) || isStopByte(uchar(code & 0xFF)))
                continue;
            if (pairs->test(size_t(code)))
                (*pairAsRead)[uint(code & 0xFF) << 8 | uint(code >> 8)] = 1;
            if (triples->test(size_t(code)))
                scanTriples[size_t(code) / 64] |= quint64(1) << (code % 64);
        }
    }

    static bool holds(const std::array<quint64, 1024>& bits, uint code) {
        return (bits[code / 64] >> (code % 64)) & 1;
    }

    uint pairAt(const uchar* at) const {
        quint16 code;
        std::memcpy(&code, at, sizeof code);
        return (*pairAsRead)[qFromLittleEndian(code)];
    }

    // Whether the converter decodes every byte, where the page holds no stop
    // byte; Stop at the first one. Pairs, the most of a Japanese page, are
    // taken in a loop of their own.
    Scan scan(const uchar* p, qsizetype n) const {
        if (!asciiIsSingle)
            return Scan::Stop;
        for (qsizetype i = 0; i < n;) {
            uchar b = p[i];
            if (b < 0x80) {
                i = skipPlainAscii(p, i, n);
                if (i < n && p[i] < 0x80)
                    return Scan::Stop;
                continue;
            }
            // Four pairs at a time while all four are valid.
            while (i + 8 <= n &&
                   (pairAt(p + i) & pairAt(p + i + 2) & pairAt(p + i + 4) & pairAt(p + i + 6)))
                i += 8;
            if (i >= n)
                break;
            b = p[i];
            while (kind[b] == ByteKind::PairLead) {
                if (i + 1 >= n || !pairAt(p + i))
                    return Scan::Invalid;
                i += 2;
                if (i >= n)
                    return Scan::Valid;
                b = p[i];
            }
            switch (kind[b]) {
            case ByteKind::Single:
                if (isStopByte(b))
                    return Scan::Stop;
                ++i;
                break;
            case ByteKind::PairLead:
                break;
            case ByteKind::TripleLead:
                if (i + 2 >= n || !holds(scanTriples, uint(p[i + 1]) << 8 | p[i + 2]))
                    return Scan::Invalid;
                i += 3;
                break;
            case ByteKind::Invalid:
                return Scan::Invalid;
            }
        }
        return Scan::Valid;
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

// What detection asks of a page's UTF-8: profileUtf8's counts of characters
// and faults, read as it reads them (a fault is a byte that begins no
// character, or a lead byte with the bytes that fit it up to where the
// character breaks off), so that a page that cannot look like UTF-8 any more
// is left at that without reading the rest.
struct Utf8Verdict {
    bool valid = true;
    bool looksLikeUtf8 = false;
    bool eightBit = false;
};

Utf8Verdict utf8Verdict(const uchar* data, qsizetype size) {
    Utf8Profile sum;
    for (qsizetype i = 0;;) {
        // Runs of ASCII count for nothing.
        i = skipAscii(data, i, size);
        if (i >= size)
            break;
        do {
            const auto [length, low, high] = utf8Lead(data[i]);
            int fits = 1;
            while (fits < length && i + fits < size &&
                   (fits == 1 ? data[i + 1] >= low && data[i + 1] <= high
                              : (data[i + fits] & 0xC0) == 0x80))
                ++fits;
            if (length > 0 && fits == length) {
                ++sum.characters;
                i += length;
            } else {
                ++sum.faults;
                sum.cutShortAtEnd = length > 0 && i + fits >= size;
                i += fits;
            }
        } while (i < size && data[i] >= 0x80);
        // Even if every byte left were half of a character, the faults (one
        // of them perhaps a character cut short at the end) outweigh.
        if (sum.faults > 0 && sum.characters + (size - i) / 2 < 4 * (sum.faults - 1))
            return {false, false, true};
    }
    return {sum.isValid(), sum.looksLikeUtf8(), sum.hasEightBitBytes()};
}

} // namespace

void prepareQuickRead(TextEncoding encoding) {
    tableFor(encoding);
}

QList<QByteArray> characterCodes(TextEncoding encoding) {
    const CodeTable* table = tableFor(encoding);
    return table ? table->codes() : QList<QByteArray>();
}

// decodeText's steps, in its order, with each conversion that only asks
// whether the page is valid answered by a quick read of the bytes. A page with
// a NUL byte or an escape anywhere is left to decodeText; the quick reads stop
// at one, and a read that finds a page valid has seen that it holds none.
std::optional<PageEncoding> quickEncoding(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        if (std::memchr(data, 0, size_t(size)))
            return std::nullopt;
        return PageEncoding{TextEncoding::Utf8, true, 3};
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return std::nullopt;
    // Known once a read has seen the whole page, asked of memchr otherwise.
    std::optional<bool> stopBytes;
    auto holdsStopBytes = [&] {
        if (!stopBytes)
            stopBytes = std::memchr(data, 0, size_t(size)) || std::memchr(data, 0x1B, size_t(size));
        return *stopBytes;
    };
    // A page that declares CP932 or EUC-JP and is valid in it needs no
    // look at its UTF-8.
    std::optional<Utf8Verdict> verdict;
    auto utf8 = [&]() -> const Utf8Verdict& {
        if (!verdict) {
            bool eightBit = false;
            switch (scanUtf8(data, size, &eightBit)) {
            case Scan::Valid:
                stopBytes = false;
                verdict = Utf8Verdict{true, eightBit, eightBit};
                break;
            case Scan::Stop:
                // The page is decoded whole; the verdict goes unread.
                stopBytes = true;
                verdict = Utf8Verdict{false, false, true};
                break;
            case Scan::Invalid:
                verdict = utf8Verdict(data, size);
                break;
            }
        }
        return *verdict;
    };
    auto validIn = [&](TextEncoding encoding) -> std::optional<bool> {
        const CodeTable* table = tableFor(encoding);
        if (!table)
            return std::nullopt;
        switch (table->scan(data, size)) {
        case Scan::Valid:
            stopBytes = false;
            return true;
        case Scan::Stop:
            stopBytes = true;
            return std::nullopt;
        case Scan::Invalid:
            break;
        }
        // The read leaves out only codes with a stop byte, and a page with
        // one is decoded whole in the end whatever this says.
        return false;
    };
    if (const std::optional<TextEncoding> declared = findCharsetDeclaration(bytes).encoding) {
        switch (*declared) {
        case TextEncoding::Utf8:
            if (utf8().valid && !holdsStopBytes())
                return PageEncoding{TextEncoding::Utf8};
            break;
        case TextEncoding::Iso2022Jp:
            return std::nullopt;
        case TextEncoding::Cp932:
        case TextEncoding::EucJp: {
            const std::optional<bool> valid = validIn(*declared);
            if (!valid)
                return std::nullopt;
            if (*valid && !holdsStopBytes())
                return PageEncoding{*declared};
            break;
        }
        case TextEncoding::Utf16Le:
        case TextEncoding::Utf16Be:
            break;
        }
    }
    const Utf8Verdict& page = utf8();
    if (holdsStopBytes())
        return std::nullopt;
    if (page.looksLikeUtf8)
        return PageEncoding{TextEncoding::Utf8};
    // Without eight-bit bytes and escapes (none here), a page is CP932.
    if (!page.eightBit)
        return PageEncoding{TextEncoding::Cp932};
    const std::optional<bool> cp932 = validIn(TextEncoding::Cp932);
    const std::optional<bool> eucJp = validIn(TextEncoding::EucJp);
    if (!cp932 || !eucJp)
        return std::nullopt;
    if (*eucJp && (!*cp932 || japaneseScore(bytes, TextEncoding::EucJp) >
                                  japaneseScore(bytes, TextEncoding::Cp932)))
        return PageEncoding{TextEncoding::EucJp};
    return PageEncoding{TextEncoding::Cp932};
}
