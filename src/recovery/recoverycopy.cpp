#include "recovery/recoverycopy.h"

#include "encoding/charsetfilecodes.h"

#include <QBuffer>
#include <QDataStream>
#include <QList>
#include <QStringDecoder>

namespace {

const QByteArray Magic = QByteArrayLiteral("VelmoraRecovery");
constexpr int Version = 1;
// The stream layout of the file's codes is fixed, whatever Qt reads them.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_4;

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
    bytes.reserve(text.size() * 3);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLoneSurrogateAt(text, i))
            continue;
        bytes += text.sliced(start, i - start).toUtf8();
        const char16_t u = text[i].unicode();
        bytes += char(0xE0 | (u >> 12));
        bytes += char(0x80 | ((u >> 6) & 0x3F));
        bytes += char(0x80 | (u & 0x3F));
        start = i + 1;
    }
    bytes += text.sliced(start).toUtf8();
    return bytes;
}

bool decodeStrictUtf8(QByteArrayView bytes, QString& appendTo) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    appendTo += decoder(bytes);
    return !decoder.hasError();
}

std::optional<QString> fromExtendedUtf8(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i + 2 < bytes.size(); ++i) {
        const auto b0 = uchar(bytes[i]), b1 = uchar(bytes[i + 1]), b2 = uchar(bytes[i + 2]);
        if (b0 != 0xED || b1 < 0xA0 || b1 > 0xBF || (b2 & 0xC0) != 0x80)
            continue;
        if (!decodeStrictUtf8(bytes.sliced(start, i - start), text))
            return std::nullopt;
        text += QChar(char16_t(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F)));
        i += 2;
        start = i + 1;
    }
    if (!decodeStrictUtf8(bytes.sliced(start), text))
        return std::nullopt;
    return text;
}

QByteArray encodeValue(const QString& value) {
    return toExtendedUtf8(value).toPercentEncoding();
}

std::optional<QString> decodeValue(const QByteArray& value) {
    return fromExtendedUtf8(QByteArray::fromPercentEncoding(value));
}

QByteArray serializeFileCodes(const FileCodes& codes) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << qint32(codes.encoding) << codes.jisX0213 << quint32(codes.lines.size());
    for (const FileCodes::Line& line : codes.lines) {
        out << line.text << line.bytes << quint32(line.codes.size());
        for (const auto& [character, code] : line.codes)
            out << quint32(character) << code;
    }
    out << quint32(codes.firstCodes.size());
    for (auto it = codes.firstCodes.cbegin(); it != codes.firstCodes.cend(); ++it)
        out << quint32(it.key()) << it.value();
    return bytes;
}

std::optional<TextEncoding> encodingNamed(QByteArrayView name) {
    for (TextEncoding encoding : TextEncodings()) {
        if (EncodingName(encoding).toLatin1() == name)
            return encoding;
    }
    return std::nullopt;
}

std::optional<LineEnd> lineEndNamed(QByteArrayView name) {
    for (LineEnd lineEnd : {LineEnd::CrLf, LineEnd::Lf, LineEnd::Cr}) {
        if (LineEndName(lineEnd).toLatin1() == name)
            return lineEnd;
    }
    return std::nullopt;
}

std::shared_ptr<const FileCodes> parseFileCodes(const QByteArray& bytes, bool& ok) {
    ok = false;
    auto codes = std::make_shared<FileCodes>();
    QDataStream in(bytes);
    in.setVersion(StreamVersion);
    qint32 encoding = 0;
    quint32 lineCount = 0;
    in >> encoding >> codes->jisX0213 >> lineCount;
    const QList<TextEncoding> encodings = TextEncodings();
    if (in.status() != QDataStream::Ok || !encodings.contains(TextEncoding(encoding)) ||
        lineCount > quint32(bytes.size()))
        return nullptr;
    codes->encoding = TextEncoding(encoding);
    for (quint32 l = 0; l < lineCount; ++l) {
        FileCodes::Line line;
        quint32 codeCount = 0;
        in >> line.text >> line.bytes >> codeCount;
        if (in.status() != QDataStream::Ok || codeCount > quint32(bytes.size()))
            return nullptr;
        for (quint32 c = 0; c < codeCount; ++c) {
            quint32 character = 0;
            QByteArray code;
            in >> character >> code;
            line.codes.append({char32_t(character), code});
        }
        codes->linesByText[line.text].append(qsizetype(codes->lines.size()));
        codes->lines.push_back(std::move(line));
    }
    quint32 firstCount = 0;
    in >> firstCount;
    if (in.status() != QDataStream::Ok || firstCount > quint32(bytes.size()))
        return nullptr;
    for (quint32 f = 0; f < firstCount; ++f) {
        quint32 character = 0;
        QByteArray code;
        in >> character >> code;
        codes->firstCodes.insert(char32_t(character), code);
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return nullptr;
    ok = true;
    return codes;
}

} // namespace

QByteArray SerializeRecoveryCopy(const RecoveryCopy& copy) {
    const QByteArray text = toExtendedUtf8(copy.text);
    QByteArray bytes;
    bytes.reserve(text.size() + 512);
    bytes += Magic + ' ' + QByteArray::number(Version) + '\n';
    bytes += "caption " + encodeValue(copy.caption) + '\n';
    bytes += "path " + encodeValue(copy.path) + '\n';
    bytes += "encoding " + EncodingName(copy.format.encoding).toLatin1() + '\n';
    bytes += QByteArray("bom ") + (copy.format.bom ? '1' : '0') + '\n';
    bytes += "lineEnd " + LineEndName(copy.format.lineEnd).toLatin1() + '\n';
    bytes += "fileCodes ";
    if (copy.format.fileCodes)
        bytes += serializeFileCodes(*copy.format.fileCodes).toBase64();
    bytes += '\n';
    // The length tells a whole text from one cut short.
    bytes += "text " + QByteArray::number(text.size()) + '\n';
    bytes += text;
    return bytes;
}

std::optional<RecoveryCopy> ParseRecoveryCopy(const QByteArray& bytes) {
    // Every line of the header must be there, in this order.
    static const QList<QByteArray> Keys = {Magic, "caption", "path",      "encoding",
                                           "bom", "lineEnd", "fileCodes", "text"};
    QList<QByteArray> values;
    qsizetype position = 0;
    for (const QByteArray& key : Keys) {
        const qsizetype end = bytes.indexOf('\n', position);
        if (end < 0)
            return std::nullopt;
        const QByteArray line = bytes.sliced(position, end - position);
        if (!line.startsWith(key + ' '))
            return std::nullopt;
        values.append(line.sliced(key.size() + 1));
        position = end + 1;
    }
    if (values[0] != QByteArray::number(Version))
        return std::nullopt;

    RecoveryCopy copy;
    const auto caption = decodeValue(values[1]);
    const auto path = decodeValue(values[2]);
    const auto encoding = encodingNamed(values[3]);
    const auto lineEnd = lineEndNamed(values[5]);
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
        bool ok = false;
        if (decoded)
            copy.format.fileCodes = parseFileCodes(*decoded, ok);
        if (!ok)
            return std::nullopt;
    }

    bool lengthOk = false;
    const qsizetype length = values[7].toLongLong(&lengthOk);
    if (!lengthOk || length < 0 || length != bytes.size() - position)
        return std::nullopt;
    const auto text = fromExtendedUtf8(QByteArrayView(bytes).sliced(position));
    if (!text)
        return std::nullopt;
    copy.text = *text;
    return copy;
}
