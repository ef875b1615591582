#include "encoding/charsetfilecodes.h"

#include "encoding/charsetcodec.h"
#include "encoding/textcodec.h"

#include <QDataStream>
#include <QIODevice>
#include <QSet>

namespace {

// The lines of the text, split at CR LF, CR or LF, without their ends.
QList<QStringView> textLines(QStringView text) {
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(text.sliced(start));
    return lines;
}

// The lines of the bytes by the same rule, read in code units of the codec.
QList<QByteArrayView> byteLines(QByteArrayView bytes, const CharsetCodec& codec) {
    const int unit = codec.unitSize();
    const bool bigEndian = codec.encoding() == TextEncoding::Utf16Be;
    const auto unitAt = [&](qsizetype i) -> uint {
        if (unit == 1)
            return uchar(bytes[i]);
        const uint first = uchar(bytes[i]), second = uchar(bytes[i + 1]);
        return bigEndian ? first << 8 | second : second << 8 | first;
    };
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i + unit <= bytes.size(); i += unit) {
        const uint u = unitAt(i);
        if (u != '\r' && u != '\n')
            continue;
        lines.append(bytes.sliced(start, i - start));
        if (u == '\r' && i + 2 * unit <= bytes.size() && unitAt(i + unit) == '\n')
            i += unit;
        start = i + unit;
    }
    lines.append(bytes.sliced(start));
    return lines;
}

// ISO-2022-JP: whether the line leaves the decoder in ASCII, given whether it
// began there.
bool endsInAscii(QByteArrayView line, bool startsInAscii) {
    bool ascii = startsInAscii;
    for (qsizetype i = line.indexOf('\x1B'); i >= 0; i = line.indexOf('\x1B', i + 1)) {
        if (line.sliced(i).startsWith("\x1B(B"))
            ascii = true;
        else if (line.sliced(i).startsWith("\x1B(") || line.sliced(i).startsWith("\x1B$"))
            ascii = false;
    }
    return ascii;
}

// The character at i of the text, a surrogate pair taken whole.
char32_t characterAt(QStringView text, qsizetype i, qsizetype* length) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    }
    *length = 1;
    return text[i].unicode();
}

// A character of a line with its code in the line's bytes; the code is only
// valid while the visit lasts.
struct Code {
    char32_t character;
    QByteArrayView code;
    bool plain; // the converter's own
};

// The codes of the characters met, each found once.
class CodeCache {
public:
    explicit CodeCache(CharsetCodec& codec)
        : m_codec(codec) {}

    // The converter's code of the character, asked once per character.
    const QByteArray& plainCode(char32_t character) {
        auto found = m_plain.find(character);
        if (found == m_plain.end())
            found = m_plain.insert(character, m_codec.converter().encodeCharacter(character));
        return *found;
    }

    // The length of the other code of the character that the bytes begin
    // with, 0 when they begin with none.
    qsizetype otherCode(char32_t character, QStringView text, QByteArrayView bytes) {
        QList<QByteArray>& known = m_other[character];
        for (const QByteArray& code : std::as_const(known)) {
            if (bytes.startsWith(code))
                return code.size();
        }
        for (qsizetype n = 1; n <= 4 && n <= bytes.size(); ++n) {
            QString decoded;
            if (m_codec.converter().decode(bytes.first(n), decoded) < 0 && decoded == text) {
                known.append(bytes.first(n).toByteArray());
                return n;
            }
        }
        return 0;
    }

private:
    CharsetCodec& m_codec;
    QHash<char32_t, QByteArray> m_plain;
    QHash<char32_t, QList<QByteArray>> m_other;
};

// Follows a line's bytes character by character and gives each character's
// code. False when the bytes cannot be followed to the end.
template <typename Visit>
bool walkLine(CodeCache& codes, QStringView line, QByteArrayView bytes, Visit visit) {
    qsizetype p = 0;
    for (qsizetype i = 0; i < line.size();) {
        qsizetype length = 1;
        const char32_t character = characterAt(line, i, &length);
        const char rawByte = char(line[i].unicode() & 0xFF);
        const QByteArrayView plain =
            isRawByteAt(line, i) ? QByteArrayView(&rawByte, 1) : codes.plainCode(character);
        if (!plain.isEmpty() && bytes.sliced(p).startsWith(plain)) {
            visit(Code{character, plain, true});
            p += plain.size();
            i += length;
            continue;
        }
        // Another code: the bytes here that decode to this character.
        const qsizetype codeLength =
            codes.otherCode(character, line.sliced(i, length), bytes.sliced(p));
        if (codeLength == 0)
            return false;
        visit(Code{character, bytes.sliced(p, codeLength), false});
        p += codeLength;
        i += length;
    }
    return p == bytes.size();
}

void addLine(FileCodes& codes, FileCodes::Line line) {
    codes.linesByText[line.text].append(qsizetype(codes.lines.size()));
    codes.lines.push_back(std::move(line));
}

// ISO-2022-JP keeps the lines whose escapes differ from the converter's; a
// line that begins or ends in a set other than ASCII depends on its
// neighbours and cannot be written alone, so it is left to the converter.
void recordEscapes(CharsetCodec& codec, const QList<QStringView>& texts,
                   const QList<QByteArrayView>& bytes, FileCodes& codes) {
    bool ascii = true;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const bool startsInAscii = ascii;
        ascii = endsInAscii(bytes[i], ascii);
        QByteArray form;
        if (codec.encode(texts[i], form) < 0 && form == bytes[i])
            continue;
        if (startsInAscii && ascii)
            addLine(codes, {texts[i].toString(), bytes[i].toByteArray(), {}});
    }
}

// CP932 and EUC-JP: first the characters the file wrote under another code
// than the converter's, then every line that holds one of them or differs.
void recordTwinCodes(CharsetCodec& codec, const QList<QStringView>& texts,
                     const QList<QByteArrayView>& bytes, FileCodes& codes) {
    std::vector<bool> differs(texts.size(), false);
    QSet<char32_t> twins;
    CodeCache codeCache(codec);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QByteArray form;
        if (codec.encode(texts[i], form) < 0 && form == bytes[i])
            continue;
        differs[i] = true;
        walkLine(codeCache, texts[i], bytes[i], [&](const Code& code) {
            if (!code.plain)
                twins.insert(code.character);
        });
    }

    for (qsizetype i = 0; i < texts.size(); ++i) {
        FileCodes::Line line{texts[i].toString(), {}, {}};
        const auto note = [&](char32_t character, const QByteArray& code) {
            line.codes.append({character, code});
            if (!codes.firstCodes.contains(character))
                codes.firstCodes.insert(character, code);
        };
        if (differs[i]) {
            line.bytes = bytes[i].toByteArray();
            QList<std::pair<char32_t, QByteArray>> found;
            const bool followed = walkLine(codeCache, texts[i], bytes[i], [&](const Code& code) {
                if (twins.contains(code.character))
                    found.append({code.character, code.code.toByteArray()});
            });
            // A line that cannot be followed keeps its bytes, and its
            // characters are left out of the order of codes.
            if (followed) {
                for (const auto& [character, code] : found)
                    note(character, code);
            }
        } else if (!twins.isEmpty()) {
            const QStringView text = texts[i];
            for (qsizetype k = 0; k < text.size();) {
                qsizetype length = 1;
                const char32_t character = characterAt(text, k, &length);
                if (twins.contains(character))
                    note(character, codeCache.plainCode(character));
                k += length;
            }
        }
        if (differs[i] || !line.codes.isEmpty())
            addLine(codes, std::move(line));
    }
}

} // namespace

std::shared_ptr<const FileCodes> recordFileCodes(CharsetCodec& codec, QStringView fileText,
                                                 QByteArrayView body, bool* plainForm) {
    auto codes = std::make_shared<FileCodes>();
    codes->encoding = codec.encoding();
    codes->jisX0213 = codec.isStateful() && body.contains("\x1B$(");

    QByteArray plain;
    const bool plainIsBody = codec.encode(fileText, plain) < 0 && plain == body;
    if (plainForm)
        *plainForm = plainIsBody;
    if (!plainIsBody) {
        const QList<QStringView> texts = textLines(fileText);
        const QList<QByteArrayView> bytes = byteLines(body, codec);
        if (texts.size() == bytes.size()) {
            if (codec.isStateful())
                recordEscapes(codec, texts, bytes, *codes);
            else
                recordTwinCodes(codec, texts, bytes, *codes);
        }
    }
    if (codes->isEmpty())
        return nullptr;
    return codes;
}

qsizetype encodeWithFileCodes(CharsetCodec& codec, const FileCodes& codes, QStringView text,
                              QStringView lineEnd, QByteArray& appendTo) {
    QList<QStringView> lines;
    for (qsizetype start = 0;;) {
        const qsizetype end = text.indexOf(u'\n', start);
        lines.append(text.sliced(start, (end < 0 ? text.size() : end) - start));
        if (end < 0)
            break;
        start = end + 1;
    }

    // The lines still in the page, each matched to one of the file's; the
    // same text several times takes the file's lines of that text in order.
    std::vector<qsizetype> fileLine(lines.size(), -1);
    std::vector<bool> kept(codes.lines.size(), false);
    QHash<QString, qsizetype> seen;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString key = lines[i].toString();
        const auto found = codes.linesByText.constFind(key);
        if (found == codes.linesByText.cend())
            continue;
        qsizetype& count = seen[key];
        if (count < found->size()) {
            fileLine[i] = found->at(count);
            kept[fileLine[i]] = true;
        }
        ++count;
    }

    // The codes of the file's lines that are gone, in order, and how many
    // characters of each kind the other lines hold.
    QHash<char32_t, QList<QByteArray>> goneCodes;
    for (std::size_t k = 0; k < codes.lines.size(); ++k) {
        if (!kept[k]) {
            for (const auto& [character, code] : codes.lines[k].codes)
                goneCodes[character].append(code);
        }
    }
    QHash<char32_t, qsizetype> wanted;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (fileLine[i] >= 0)
            continue;
        for (qsizetype k = 0; k < lines[i].size();) {
            qsizetype length = 1;
            const char32_t character = characterAt(lines[i], k, &length);
            if (codes.firstCodes.contains(character))
                ++wanted[character];
            k += length;
        }
    }
    QHash<char32_t, qsizetype> used;
    CharsetCodec::EncodeOptions edited;
    edited.jisX0213 = codes.jisX0213;
    if (!codes.firstCodes.isEmpty()) {
        edited.codeFor = [&](char32_t character) -> QByteArray {
            const auto first = codes.firstCodes.constFind(character);
            if (first == codes.firstCodes.cend())
                return {};
            const auto gone = goneCodes.constFind(character);
            if (gone != goneCodes.cend() && gone->size() == wanted.value(character))
                return gone->at(used[character]++);
            return *first;
        };
    }

    QByteArray lineEndBytes;
    codec.encode(lineEnd, lineEndBytes);
    qsizetype start = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            appendTo += lineEndBytes;
        if (fileLine[i] >= 0 && !codes.lines[fileLine[i]].bytes.isEmpty()) {
            appendTo += codes.lines[fileLine[i]].bytes;
        } else if (const qsizetype stop = fileLine[i] >= 0
                                              ? codec.encode(lines[i], appendTo)
                                              : codec.encode(lines[i], appendTo, edited);
                   stop >= 0) {
            return start + stop;
        }
        start += lines[i].size() + 1;
    }
    return -1;
}

namespace {

// The layout of stored codes is fixed, whatever Qt reads them.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_4;

} // namespace

QByteArray serializeFileCodes(const std::shared_ptr<const FileCodes>& codes) {
    QByteArray bytes;
    if (!codes)
        return bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << qint32(codes->encoding) << codes->jisX0213 << quint32(codes->lines.size());
    for (const FileCodes::Line& line : codes->lines) {
        out << line.text << line.bytes << quint32(line.codes.size());
        for (const auto& [character, code] : line.codes)
            out << quint32(character) << code;
    }
    out << quint32(codes->firstCodes.size());
    for (auto it = codes->firstCodes.cbegin(); it != codes->firstCodes.cend(); ++it)
        out << quint32(it.key()) << it.value();
    return bytes;
}

std::optional<std::shared_ptr<const FileCodes>> parseFileCodes(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return std::shared_ptr<const FileCodes>();
    auto codes = std::make_shared<FileCodes>();
    QDataStream in(bytes);
    in.setVersion(StreamVersion);
    qint32 encoding = 0;
    quint32 lineCount = 0;
    in >> encoding >> codes->jisX0213 >> lineCount;
    // Counts are checked against the bytes, so damaged ones reserve nothing.
    if (in.status() != QDataStream::Ok || !textEncodings().contains(TextEncoding(encoding)) ||
        lineCount > quint32(bytes.size()))
        return std::nullopt;
    codes->encoding = TextEncoding(encoding);
    for (quint32 l = 0; l < lineCount; ++l) {
        FileCodes::Line line;
        quint32 codeCount = 0;
        in >> line.text >> line.bytes >> codeCount;
        if (in.status() != QDataStream::Ok || codeCount > quint32(bytes.size()))
            return std::nullopt;
        for (quint32 c = 0; c < codeCount; ++c) {
            quint32 character = 0;
            QByteArray code;
            in >> character >> code;
            line.codes.append({char32_t(character), code});
        }
        addLine(*codes, std::move(line));
    }
    quint32 firstCount = 0;
    in >> firstCount;
    if (in.status() != QDataStream::Ok || firstCount > quint32(bytes.size()))
        return std::nullopt;
    for (quint32 f = 0; f < firstCount; ++f) {
        quint32 character = 0;
        QByteArray code;
        in >> character >> code;
        codes->firstCodes.insert(char32_t(character), code);
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return codes;
}
