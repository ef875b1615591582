/*
 * Holds the parts of the hand-over both starts share. socketPath derives a per-user, per-display
 * file name, encode frames a list of paths, decode checks a message, and existingAbsolutePaths
 * filters the paths a message names. encode and decode must agree on the frame: a big-endian
 * length word, then NUL-ended UTF-8 paths. decode can be called again on a growing buffer until it
 * stops answering Incomplete.
 */
#include "instance/handover.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>

namespace HandOver {

namespace {

// Keeps the characters that are safe in a file name.
QString fileNamePart(const QString& text) {
    // Each UTF-16 unit outside ASCII letters, digits, dot and hyphen becomes one underscore, so
    // ":0" becomes "_0".
    QString part;
    for (const QChar c : text) {
        const bool safe = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                          (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                          (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                          c == QLatin1Char('.') || c == QLatin1Char('-');
        part.append(safe ? c : QLatin1Char('_'));
    }
    return part;
}

} // namespace

QString socketPath(uint userId, const QProcessEnvironment& environment, const QString& platform) {
    // A platform passed in wins over QT_QPA_PLATFORM. Either may be empty.
    const QString qpa =
        platform.isEmpty() ? environment.value(QStringLiteral("QT_QPA_PLATFORM")) : platform;
    // The "|" separators keep empty parts in place: WAYLAND_DISPLAY "wayland-0" with no DISPLAY
    // and no platform gives "wayland-0||", and the key "wayland-0__". Past 40 characters, the
    // first 16 hex digits of the SHA-1 of this text replace the key.
    const QString display = QStringLiteral("%1|%2|%3")
                                .arg(environment.value(QStringLiteral("WAYLAND_DISPLAY")),
                                     environment.value(QStringLiteral("DISPLAY")), qpa);
    QString key = fileNamePart(display);
    // Socket paths are short (108 bytes); a long display name is hashed.
    if (key.size() > 40)
        key = QString::fromLatin1(
            QCryptographicHash::hash(display.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));

    // A relative runtime folder is ignored, like a missing one.
    QString folder = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("velmora-%1-%2").arg(userId).arg(key));
}

// For ["/a"] the payload is "/a" and a NUL, 3 bytes, so the message is 00 00 00 03 followed by
// those bytes. An empty list gives only four zero bytes.
QByteArray encode(const QStringList& paths) {
    QByteArray payload;
    for (const QString& path : paths) {
        payload.append(path.toUtf8());
        payload.append('\0');
    }
    QByteArray message(4, '\0');
    qToBigEndian(quint32(payload.size()), message.data());
    return message + payload;
}

Status decode(const QByteArray& received, QStringList& paths) {
    if (received.size() < 4)
        return Status::Incomplete;
    const quint32 length = qFromBigEndian<quint32>(received.constData());
    // The announced length is refused at once, before the rest arrives, when it exceeds the limit.
    if (length > quint32(MaxMessageBytes))
        return Status::Invalid;
    const qsizetype total = 4 + qsizetype(length);
    if (received.size() < total)
        return Status::Incomplete;
    // Bytes beyond the announced length make the message invalid.
    if (received.size() > total)
        return Status::Invalid;
    const QByteArray payload = received.mid(4);
    // An empty payload is a valid empty list. Otherwise the last byte must be NUL, so the indexOf
    // below always finds one.
    if (!payload.isEmpty() && !payload.endsWith('\0'))
        return Status::Invalid;

    QStringList result;
    qsizetype start = 0;
    while (start < payload.size()) {
        const qsizetype end = payload.indexOf('\0', start);
        // Two NULs in a row (an empty path) are refused. So is a path past MaxFiles, checked
        // before appending, so the 1001st path fails.
        if (end == start || result.size() == MaxFiles)
            return Status::Invalid;
        // A path may begin with U+FEFF; it is no byte order mark.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                      QStringDecoder::Flag::ConvertInitialBom);
        QString path = utf8(QByteArrayView(payload).sliced(start, end - start));
        if (utf8.hasError())
            return Status::Invalid;
        result.append(path);
        start = end + 1;
    }
    // paths is touched only on Complete.
    paths = result;
    return Status::Complete;
}

QStringList existingAbsolutePaths(const QStringList& paths) {
    QStringList result;
    for (const QString& path : paths) {
        // Relative and missing paths are dropped. Duplicates stay.
        if (QDir::isAbsolutePath(path) && QFileInfo::exists(path))
            result.append(QDir::cleanPath(path));
    }
    return result;
}

} // namespace HandOver
