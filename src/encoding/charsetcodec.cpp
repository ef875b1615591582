#include "encoding/charsetcodec.h"

#include <memory>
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

void CharsetCodec::decodeFrom(QByteArrayView bytes, qsizetype position, Decoding& into) {
    while (position < bytes.size()) {
        const qsizetype stop = m_converter.decode(bytes.sliced(position), into.text);
        if (stop < 0)
            break;
        position += stop;
        const qsizetype bad = std::min<qsizetype>(unitSize(), bytes.size() - position);
        for (qsizetype k = 0; k < bad; ++k)
            into.text += RawByteCharacter(uchar(bytes[position + k]));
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

qsizetype CharsetCodec::encodeRun(QStringView run, QByteArray& appendTo,
                                  const EncodeOptions& options) {
    for (qsizetype done = 0;;) {
        const qsizetype stop = convertRun(run.sliced(done), appendTo, options);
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
            if (IsRawByteAt(text, i)) {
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
