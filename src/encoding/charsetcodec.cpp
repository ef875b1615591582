#include "encoding/charsetcodec.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

const char* converterName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Cp932:
        return "CP932";
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::EucJp:
        // EUC-JP with the NEC and IBM characters of CP932, as Japanese
        // Windows pages in EUC-JP hold them.
        return "EUC-JP-MS";
    case TextEncoding::Iso2022Jp:
        // ISO-2022-JP and its Japanese extensions: half-width katakana (as
        // Windows writes them) and JIS X 0213. ISO-2022-JP-2 would add
        // Chinese, Korean and European sets and write a circled number in
        // GB 2312, which no Japanese reader expects. Neither reads the NEC
        // characters that Windows writes in the JIS X 0208 set (row 13), so
        // a page holding them is not taken for ISO-2022-JP.
        return "ISO-2022-JP-3";
    case TextEncoding::Utf16Le:
        return "UTF-16LE";
    case TextEncoding::Utf16Be:
        return "UTF-16BE";
    }
    return "CP932";
}

// ISO-2022-JP-3 switches to JIS X 0213 with ESC $ ( followed by a letter.
const QByteArray JisX0213Escape = QByteArrayLiteral("\x1B$(");

constexpr char16_t Escape = 0x1B;

// The wave dash family: characters that CP932 and EUC-JP write under the
// codes Japanese Windows uses for them, which read back as the Windows forms
// (U+301C as U+FF5E). Meant so; every other character must read back as
// itself.
bool isWaveDashPair(char16_t written, char16_t readBack) {
    static constexpr std::pair<char16_t, char16_t> Pairs[] = {
        {0x301C, 0xFF5E}, {0x2014, 0x2015}, {0x2016, 0x2225}, {0x2212, 0xFF0D},
        {0x00A2, 0xFFE0}, {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2},
    };
    for (const auto& [from, to] : Pairs) {
        if (written == from && readBack == to)
            return true;
    }
    return false;
}

qsizetype characterLength(QStringView text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

} // namespace

CharsetCodec::CharsetCodec(TextEncoding encoding)
    : m_encoding(encoding)
    , m_converter(converterName(encoding)) {}

int CharsetCodec::unitSize() const {
    return m_encoding == TextEncoding::Utf16Le || m_encoding == TextEncoding::Utf16Be ? 2 : 1;
}

QByteArray CharsetCodec::byteOrderMark(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return QByteArrayLiteral("\xEF\xBB\xBF");
    case TextEncoding::Utf16Le:
        return QByteArrayLiteral("\xFF\xFE");
    case TextEncoding::Utf16Be:
        return QByteArrayLiteral("\xFE\xFF");
    default:
        return {};
    }
}

CharsetCodec& CharsetCodec::forEncoding(TextEncoding encoding) {
    thread_local std::vector<std::unique_ptr<CharsetCodec>> codecs;
    for (const auto& codec : codecs) {
        if (codec->encoding() == encoding)
            return *codec;
    }
    codecs.push_back(std::make_unique<CharsetCodec>(encoding));
    return *codecs.back();
}

CharsetCodec::Decoding CharsetCodec::decode(QByteArrayView bytes) {
    Decoding result;
    result.text.reserve(bytes.size());
    decodeFrom(bytes, 0, result);
    return result;
}

// ISO-2022-JP: whether the ESC at i begins an escape the converter knows.
// The converter lets an unknown one through as the character ESC.
bool CharsetCodec::isKnownEscape(QByteArrayView bytes, qsizetype i) {
    QString decoded;
    m_converter.decode(bytes.sliced(i, std::min<qsizetype>(4, bytes.size() - i)), decoded);
    return !decoded.startsWith(QChar(Escape));
}

void CharsetCodec::decodeFrom(QByteArrayView bytes, qsizetype position, Decoding& into) {
    while (position < bytes.size()) {
        const qsizetype textStart = into.text.size();
        qsizetype stop = m_converter.decode(bytes.sliced(position), into.text);
        if (isStateful()) {
            // The text before the first ESC that came through is the bytes
            // before the first unknown escape; that ESC is a byte that does
            // not decode.
            if (const qsizetype escape = into.text.indexOf(QChar(Escape), textStart); escape >= 0) {
                qsizetype at = bytes.indexOf(char(Escape), position);
                while (at >= 0 && isKnownEscape(bytes, at))
                    at = bytes.indexOf(char(Escape), at + 1);
                if (at >= 0) {
                    into.text.truncate(escape);
                    stop = at - position;
                }
            }
        }
        if (stop < 0)
            break;
        position += stop;
        const qsizetype bad = std::min<qsizetype>(unitSize(), bytes.size() - position);
        for (qsizetype k = 0; k < bad; ++k)
            into.text += rawByteCharacter(uchar(bytes[position + k]));
        into.rawBytes += bad;
        position += bad;
    }
}

qsizetype CharsetCodec::convertRun(QStringView run, QByteArray& appendTo,
                                   const EncodeOptions& options) {
    const qsizetype start = appendTo.size();
    const qsizetype stop = m_converter.encode(run, appendTo);
    if (options.jisX0213 || !isStateful() ||
        !QByteArrayView(appendTo).sliced(start).contains(JisX0213Escape))
        return stop;
    // Stop at the character that needed JIS X 0213.
    appendTo.truncate(start);
    for (qsizetype i = 0; i < run.size(); ++i) {
        const qsizetype length = run[i].isHighSurrogate() && i + 1 < run.size() ? 2 : 1;
        QByteArray form;
        if (m_converter.encode(run.sliced(i, length), form) >= 0 || form.contains(JisX0213Escape)) {
            m_converter.encode(run.first(i), appendTo);
            return i;
        }
        i += length - 1;
    }
    return m_converter.encode(run, appendTo);
}

QByteArray CharsetCodec::jisX0208Form(QStringView character) {
    // EUC-JP writes a JIS X 0208 code as its two bytes with the high bit set.
    QByteArray euc;
    if (forEncoding(TextEncoding::EucJp).converter().encode(character, euc) >= 0 || euc.size() != 2)
        return {};
    const uchar first = uchar(euc[0]), second = uchar(euc[1]);
    const int row = first - 0xA0;
    const bool standardRow = (row >= 1 && row <= 8) || (row >= 16 && row <= 84);
    if (!standardRow || second < 0xA1 || second > 0xFE)
        return {};
    return QByteArrayLiteral("\x1B$B") + char(first & 0x7F) + char(second & 0x7F) +
           QByteArrayLiteral("\x1B(B");
}

qsizetype CharsetCodec::firstChangedCharacter(QStringView run, QByteArrayView form) {
    // Unicode's own forms always read back.
    if (m_encoding == TextEncoding::Utf8 || unitSize() == 2)
        return -1;
    QString back;
    if (m_converter.decode(form, back) < 0 && back == run)
        return -1;
    // Each character reads back as one: follow both side by side, and ask
    // about a character alone only where they differ.
    const bool aligned = back.size() == run.size();
    for (qsizetype i = 0; i < run.size();) {
        const qsizetype length = characterLength(run, i);
        if (aligned && run.sliced(i, length) == QStringView(back).sliced(i, length)) {
            i += length;
            continue;
        }
        QByteArray alone;
        QString readBack;
        m_converter.encode(run.sliced(i, length), alone);
        if (m_converter.decode(alone, readBack) >= 0 ||
            (readBack != run.sliced(i, length) &&
             !(length == 1 && readBack.size() == 1 &&
               isWaveDashPair(run[i].unicode(), readBack[0].unicode()))))
            return i;
        i += length;
    }
    return -1;
}

qsizetype CharsetCodec::encodeRun(QStringView run, QByteArray& appendTo,
                                  const EncodeOptions& options) {
    if (isStateful()) {
        if (const qsizetype escape = run.indexOf(QChar(Escape)); escape >= 0) {
            const qsizetype stop = encodeRun(run.first(escape), appendTo, options);
            return stop >= 0 ? stop : escape;
        }
    }
    for (qsizetype done = 0;;) {
        const qsizetype start = appendTo.size();
        const qsizetype stop = convertRun(run.sliced(done), appendTo, options);
        const QStringView converted = run.sliced(done, stop < 0 ? run.size() - done : stop);
        if (const qsizetype changed =
                firstChangedCharacter(converted, QByteArrayView(appendTo).sliced(start));
            changed >= 0) {
            appendTo.truncate(start);
            convertRun(converted.first(changed), appendTo, options);
            return done + changed;
        }
        if (stop < 0)
            return -1;
        if (!isStateful())
            return done + stop;
        // The ISO-2022-JP converter has no JIS X 0208 code for the forms of
        // the wave dash family that CP932 pages bring (U+FF5E, U+2225,
        // U+FF0D, U+FFE0 to U+FFE2); EUC-JP has, and it is the same code.
        const qsizetype at = done + stop;
        const qsizetype length = run[at].isHighSurrogate() && at + 1 < run.size() ? 2 : 1;
        const QByteArray form = jisX0208Form(run.sliced(at, length));
        if (form.isEmpty())
            return at;
        appendTo += form;
        done = at + length;
    }
}

qsizetype CharsetCodec::encode(QStringView text, QByteArray& appendTo,
                               const EncodeOptions& options) {
    const bool chosenCodes = bool(options.codeFor);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        QByteArray written;
        qsizetype length = 1;
        if (c.isSurrogate() || chosenCodes) {
            if (isRawByteAt(text, i)) {
                written = QByteArray(1, char(c.unicode() & 0xFF));
            } else if (chosenCodes) {
                char32_t character = c.unicode();
                if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                    character = QChar::surrogateToUcs4(c, text[i + 1]);
                    length = 2;
                }
                written = options.codeFor(character);
            }
        }
        if (written.isEmpty()) {
            i += length - 1;
            continue;
        }
        if (const qsizetype stop =
                encodeRun(text.sliced(runStart, i - runStart), appendTo, options);
            stop >= 0)
            return runStart + stop;
        appendTo += written;
        runStart = i + length;
        i += length - 1;
    }
    const qsizetype stop = encodeRun(text.sliced(runStart), appendTo, options);
    return stop >= 0 ? runStart + stop : -1;
}
