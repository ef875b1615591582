#include "documents/shortenpath.h"

#include "encoding/displaywidth.h"

#include <QList>

#include <algorithm>

namespace {

constexpr int CaptionWidth = 50;

// A path beginning with "/" is a Linux path even when a name holds "\".
QChar separatorOf(const QString& path) {
    if (path.startsWith(u'/') || !path.contains(u'\\'))
        return u'/';
    return u'\\';
}

// The root that stays in front: "C:\", "\\" with the server's first
// character, or "\" on Windows; "/" on Linux; nothing for a relative path.
qsizetype rootLength(const QString& path, QChar separator) {
    if (separator == u'/')
        return path.startsWith(u'/') ? 1 : 0;
    if (path.startsWith(QStringLiteral("\\\\")) ||
        (path.size() > 2 && path[1] == u':' && path[2] == u'\\'))
        return 3;
    return path.startsWith(u'\\') ? 1 : 0;
}

qsizetype characterCount(const QString& text) {
    return text.toUcs4().size();
}

// Length in UTF-16 units of the character at i (a surrogate pair is one).
qsizetype characterLength(const QString& text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

} // namespace

QString ShortenPath(const QString& path) {
    if (DisplayWidth(path) <= CaptionWidth)
        return path;
    const QChar separator = separatorOf(path);
    const qsizetype lastSeparator = path.lastIndexOf(separator);
    if (lastSeparator < 0)
        return TruncateToWidth(path, CaptionWidth);

    // A root that runs past the last separator ("\\server") ends at it, so no
    // character is shown twice.
    const qsizetype prefixLength = std::min(rootLength(path, separator), lastSeparator + 1);
    const QString prefix = path.left(prefixLength);
    const int prefixWidth = DisplayWidth(prefix);
    if (lastSeparator < prefixLength)
        return prefix + TruncateToWidth(path.mid(lastSeparator + 1), CaptionWidth - prefixWidth);

    // The name leaves room for the root and one shortened folder.
    const QString name =
        TruncateToWidth(path.mid(lastSeparator + 1), CaptionWidth - 4 - prefixWidth);
    const int nameWidth = DisplayWidth(name);
    // The folder levels below the root (a relative path has no root separator).
    const qsizetype levels = path.count(separator) - (prefix.isEmpty() ? 0 : 1);
    const bool nameShortAgainstPath = characterCount(path) - nameWidth >= nameWidth;
    QString result = prefix;
    QString folder;
    // Once a folder has outgrown its share, the rest of its name is left out;
    // it grows no more, so it stays over its share.
    bool folderCut = false;
    for (qsizetype i = prefixLength; i <= lastSeparator;) {
        const qsizetype length = characterLength(path, i);
        if (path[i] != separator) {
            // Deep paths give each folder about its share of the caption.
            folderCut =
                folderCut || (nameShortAgainstPath && levels > 3 &&
                              DisplayWidth(folder) > double(DisplayWidth(result + name)) / levels);
            if (!folderCut)
                folder += QStringView(path).sliced(i, length);
            i += length;
            continue;
        }
        if (DisplayWidth(result + name) >= CaptionWidth)
            break;
        // The folder is cut to the room left beside the name, so the caption
        // never grows past its width.
        const int room = CaptionWidth - DisplayWidth(result) - nameWidth - 1;
        folder = TruncateToWidth(folder, room, folderCut ? TextEnd::CutShort : TextEnd::Whole);
        if (!folder.isEmpty())
            result += folder + separator;
        folder.clear();
        folderCut = false;
        i += length;
    }
    return result + name;
}
