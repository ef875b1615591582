#include "encoding/quickdetection.h"

#include "encoding/charsetcodec.h"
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

// The detection's questions answered by reading the bytes, never converting
// them. A page with a NUL or ESC byte is left to decodeText: a read that
// meets one stops and answers nothing. Asked about those bytes themselves
// (holdsNul, holdsEscape), this answers as for a page without them, and
// settle turns down whatever the rules found for a page that has them after
// all; by then the reads have mostly seen the whole page, so settle seldom
// needs a look of its own.
class QuickProbe final : public EncodingProbe {
public:
    explicit QuickProbe(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData()))
        , m_size(bytes.size()) {}

    std::optional<bool> holdsNul() override { return false; }
    std::optional<bool> holdsEscape() override { return false; }

    std::optional<Utf8Verdict> utf8() override {
        if (!m_utf8Read) {
            m_utf8Read = true;
            bool eightBit = false;
            switch (scanUtf8(m_data, m_size, &eightBit)) {
            case Scan::Valid:
                m_stopBytes = false;
                m_utf8 = Utf8Verdict{true, eightBit, eightBit};
                break;
            case Scan::Stop:
                m_stopBytes = true;
                break;
            case Scan::Invalid:
                // Most pages that are not UTF-8 show it within a few
                // characters: the count stops there.
                m_utf8 =
                    profileUtf8(QByteArrayView(m_data, m_size), Utf8Read::WhileItMayLookLikeUtf8)
                        .verdict();
                break;
            }
        }
        return m_utf8;
    }

    std::optional<bool> decodes(TextEncoding encoding) override {
        const CodeTable* table = tableFor(encoding);
        if (!table)
            return std::nullopt; // ISO-2022-JP
        switch (table->scan(m_data, m_size)) {
        case Scan::Valid:
            m_stopBytes = false;
            return true;
        case Scan::Stop:
            m_stopBytes = true;
            return std::nullopt;
        case Scan::Invalid:
            break;
        }
        // The tables leave out only codes with a stop byte, and a page with
        // one is turned down in the end whatever this says.
        return false;
    }

    std::optional<Detection> settle(const Detection& found) override {
        if (found.notText)
            return std::nullopt;
        if (found.byteOrderMark) {
            // Past a byte order mark of UTF-8 only a NUL counts.
            if (found.encoding != TextEncoding::Utf8 || std::memchr(m_data, 0, size_t(m_size)))
                return std::nullopt;
            return found;
        }
        if (found.encoding != TextEncoding::Utf8 && found.encoding != TextEncoding::Cp932 &&
            found.encoding != TextEncoding::EucJp)
            return std::nullopt;
        if (!m_stopBytes)
            m_stopBytes =
                std::memchr(m_data, 0, size_t(m_size)) || std::memchr(m_data, 0x1B, size_t(m_size));
        if (*m_stopBytes)
            return std::nullopt;
        return found;
    }

private:
    const uchar* m_data;
    qsizetype m_size;
    // Known once a read has seen the whole page or stopped at one.
    std::optional<bool> m_stopBytes;
    bool m_utf8Read = false;
    std::optional<Utf8Verdict> m_utf8;
};

} // namespace

std::optional<PageEncoding> quickEncoding(const QByteArray& bytes) {
    QuickProbe probe(bytes);
    const std::optional<Detection> found = detectEncoding(bytes, probe);
    if (!found)
        return std::nullopt;
    const qsizetype start =
        found->byteOrderMark ? CharsetCodec::byteOrderMark(found->encoding).size() : 0;
    return PageEncoding{found->encoding, found->byteOrderMark, start};
}

bool mayNeedWholeDecoding(QByteArrayView bytes) {
    const std::optional<TextEncoding> marked = byteOrderMarkEncoding(bytes);
    if (marked && *marked != TextEncoding::Utf8)
        return true;
    const size_t size = size_t(bytes.size());
    if (std::memchr(bytes.data(), 0, size))
        return true;
    // Escapes count only where no byte order mark decides.
    return !marked && std::memchr(bytes.data(), 0x1B, size);
}

void prepareQuickRead(TextEncoding encoding) {
    tableFor(encoding);
}

QList<QByteArray> characterCodes(TextEncoding encoding) {
    const CodeTable* table = tableFor(encoding);
    return table ? table->codes() : QList<QByteArray>();
}
