/*
 * Turns a RecoveryCopy into a header of key-value lines followed by its text, and parses such
 * bytes back. Text, caption and path go through an extended UTF-8 that writes lone UTF-16
 * surrogates as three-byte sequences, so such text comes back unit for unit. Caption and path are
 * then percent-encoded. parseRecoveryCopy reads the header lines in a fixed order, checks the
 * version and the text's byte length, then decodes each field; any failure yields nothing rather
 * than a partial copy.
 */
#include "recovery/recoverycopy.h"

#include <QList>
#include <QStringDecoder>

namespace {

const QByteArray Magic = QByteArrayLiteral("VelmoraRecovery");
constexpr int Version = 1;

// A high surrogate is lone when it ends the text or the next unit is not a low one; a low
// surrogate is lone when it starts the text or the unit before it is not a high one.
bool isLoneSurrogateAt(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text[i - 1].isHighSurrogate();
    return false;
}

// UTF-8, but a lone surrogate is written as its three-byte form (0xED 0xA0 to
// 0xBF ...), which no UTF-8 text holds.
QByteArray toExtendedUtf8(QStringView text) {
    QByteArray bytes;
    // Each UTF-16 unit takes at most three bytes, so this bounds the output.
    bytes.reserve(text.size() * 3);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLoneSurrogateAt(text, i))
            continue;
        // Flushes the run of ordinary text before the lone unit; the run never splits a valid
        // pair, because it ends just before a lone unit.
        bytes += text.sliced(start, i - start).toUtf8();
        const char16_t u = text[i].unicode();
        // For U+D800: 0xE0|0xD = 0xED, 0x80|0x20 = 0xA0, 0x80|0x00 = 0x80, giving ED A0 80.
        bytes += char(0xE0 | (u >> 12));
        bytes += char(0x80 | ((u >> 6) & 0x3F));
        bytes += char(0x80 | (u & 0x3F));
        start = i + 1;
    }
    bytes += text.sliced(start).toUtf8();
    return bytes;
}

// A U+FEFF that begins a piece is a character of the text, not a byte order
// mark to drop.
bool decodeStrictUtf8(QByteArrayView bytes, QString& appendTo) {
    // Each piece is decoded on its own, and any invalid byte in it sets hasError, so one bad byte
    // fails the whole read.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    appendTo += decoder(bytes);
    return !decoder.hasError();
}

std::optional<QString> fromExtendedUtf8(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    qsizetype start = 0;
    // Looks for ED, then A0 to BF, then a continuation byte: this is the only form toExtendedUtf8
    // gives a lone surrogate, and strict UTF-8 never holds it.
    for (qsizetype i = 0; i + 2 < bytes.size(); ++i) {
        const auto b0 = uchar(bytes[i]), b1 = uchar(bytes[i + 1]), b2 = uchar(bytes[i + 2]);
        if (b0 != 0xED || b1 < 0xA0 || b1 > 0xBF || (b2 & 0xC0) != 0x80)
            continue;
        if (!decodeStrictUtf8(bytes.sliced(start, i - start), text))
            return std::nullopt;
        // Reverses the split: ED A0 80 gives 0xD000 | 0x800 | 0 = U+D800.
        text += QChar(char16_t(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F)));
        // Together with the loop's ++i this moves past all three bytes, and the next piece starts
        // after them.
        i += 2;
        start = i + 1;
    }
    if (!decodeStrictUtf8(bytes.sliced(start), text))
        return std::nullopt;
    return text;
}

QByteArray encodeValue(const QString& value) {
    // Percent-encoding keeps newlines and spaces out of the value, so it stays on its one header
    // line.
    return toExtendedUtf8(value).toPercentEncoding();
}

std::optional<QString> decodeValue(const QByteArray& value) {
    return fromExtendedUtf8(QByteArray::fromPercentEncoding(value));
}

std::optional<TextEncoding> encodingNamed(QByteArrayView name) {
    for (TextEncoding encoding : textEncodings()) {
        // Names must match exactly; an unknown name fails the parse.
        if (encodingName(encoding).toLatin1() == name)
            return encoding;
    }
    return std::nullopt;
}

std::optional<LineEnd> lineEndNamed(QByteArrayView name) {
    for (LineEnd lineEnd : {LineEnd::CrLf, LineEnd::Lf, LineEnd::Cr}) {
        if (lineEndName(lineEnd).toLatin1() == name)
            return lineEnd;
    }
    return std::nullopt;
}

} // namespace

QByteArray serializeRecoveryCopy(const RecoveryCopy& copy) {
    const QByteArray text = toExtendedUtf8(copy.text);
    QByteArray bytes;
    bytes.reserve(text.size() + 512);
    bytes += Magic + ' ' + QByteArray::number(Version) + '\n';
    bytes += "caption " + encodeValue(copy.caption) + '\n';
    bytes += "path " + encodeValue(copy.path) + '\n';
    bytes += "encoding " + encodingName(copy.format.encoding).toLatin1() + '\n';
    bytes += QByteArray("bom ") + (copy.format.bom ? '1' : '0') + '\n';
    bytes += "lineEnd " + lineEndName(copy.format.lineEnd).toLatin1() + '\n';
    bytes += "fileCodes ";
    // Base64 keeps the codes' bytes on one line; an empty value makes parsing keep the format's
    // default codes.
    bytes += serializeFileCodes(copy.format.fileCodes).toBase64();
    bytes += '\n';
    // The length tells a whole text from one cut short.
    bytes += "text " + QByteArray::number(text.size()) + '\n';
    bytes += text;
    return bytes;
}

std::optional<RecoveryCopy> parseRecoveryCopy(const QByteArray& bytes) {
    // Every line of the header must be there, in this order.
    static const QList<QByteArray> Keys = {Magic, "caption", "path",      "encoding",
                                           "bom", "lineEnd", "fileCodes", "text"};
    QList<QByteArray> values;
    qsizetype position = 0;
    for (const QByteArray& key : Keys) {
        // Each key must begin its line and be followed by a space; the rest of the line is the
        // value, which may be empty.
        const qsizetype end = bytes.indexOf('\n', position);
        if (end < 0)
            return std::nullopt;
        const QByteArray line = bytes.sliced(position, end - position);
        if (!line.startsWith(key + ' '))
            return std::nullopt;
        values.append(line.sliced(key.size() + 1));
        position = end + 1;
    }
    // values[0] is what followed the magic word.
    if (values[0] != QByteArray::number(Version))
        return std::nullopt;

    RecoveryCopy copy;
    const auto caption = decodeValue(values[1]);
    const auto path = decodeValue(values[2]);
    const auto encoding = encodingNamed(values[3]);
    const auto lineEnd = lineEndNamed(values[5]);
    // bom accepts only the exact strings 0 and 1.
    if (!caption || !path || !encoding || !lineEnd || (values[4] != "0" && values[4] != "1"))
        return std::nullopt;
    copy.caption = *caption;
    copy.path = *path;
    copy.format.encoding = *encoding;
    copy.format.bom = values[4] == "1";
    copy.format.lineEnd = *lineEnd;
    if (!values[6].isEmpty()) {
        const auto decoded =
            QByteArray::fromBase64Encoding(values[6], QByteArray::AbortOnBase64DecodingErrors);
        const auto codes = decoded ? parseFileCodes(*decoded) : std::nullopt;
        // A base64 error, a failed parse, or a parsed result that tests false all reject the file.
        if (!codes || !*codes)
            return std::nullopt;
        copy.format.fileCodes = *codes;
    }

    bool lengthOk = false;
    const qsizetype length = values[7].toLongLong(&lengthOk);
    // The declared byte count must equal the bytes left after the header: declaring 10 with 8 or
    // with 12 left both fail, so a copy cut short or carrying extra bytes is refused.
    if (!lengthOk || length < 0 || length != bytes.size() - position)
        return std::nullopt;
    const auto text = fromExtendedUtf8(QByteArrayView(bytes).sliced(position));
    if (!text)
        return std::nullopt;
    copy.text = *text;
    return copy;
}
