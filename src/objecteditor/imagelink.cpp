#include "objecteditor/imagelink.h"

#include "common/filename.h"

#include <QDir>
#include <QFileInfo>

std::optional<QString> imageLinkPath(const QString& pageFile, const QString& imageFile) {
    const std::optional<QString> name = bareFileName(imageFile);
    if (!name || name->isEmpty())
        return std::nullopt;
    if (pageFile.isEmpty())
        return name;
    // Both folders are compared as they really are, so that a page opened
    // through a linked folder still gets "img/b.gif"; the image keeps its own
    // name even when it is itself a link.
    const auto realFolder = [](const QString& folder) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
    };
    const QFileInfo image(imageFile);
    const QDir pageFolder(realFolder(QFileInfo(pageFile).absolutePath()));
    const QString imagePath = realFolder(image.absolutePath()) + u'/' + image.fileName();
    // A link in a page always uses '/', whatever the system writes.
    return QDir::fromNativeSeparators(pageFolder.relativeFilePath(imagePath));
}

QString imageDialogFolder(const QString& pageFile, const QString& fallback) {
    if (pageFile.isEmpty())
        return fallback;
    return QFileInfo(pageFile).absolutePath();
}
