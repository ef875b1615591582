#include "documents/fileplatform.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace FilePlatform {

FileStamp stampOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {info.lastModified(), info.size()};
}

bool isRegularFile(const QString& path) {
    struct stat facts {};
    return ::stat(QFile::encodeName(path).constData(), &facts) == 0 && S_ISREG(facts.st_mode);
}

Ownership ownershipOf(const QString& path) {
    struct stat facts {};
    if (::stat(QFile::encodeName(path).constData(), &facts) != 0)
        return {};
    return {true, unsigned(facts.st_uid), unsigned(facts.st_gid), unsigned(facts.st_mode & 07777),
            unsigned(facts.st_nlink)};
}

void restoreOwnership(const QString& path, const Ownership& ownership) {
    if (!ownership.known)
        return;
    const QByteArray name = QFile::encodeName(path);
    // Only root may give a file away; a user may still change its group to
    // one of their own. Changing the owner clears setgid, so the mode comes
    // last. Failures leave the new file as the system made it.
    if (::chown(name.constData(), ownership.owner, ownership.group) != 0)
        (void)::chown(name.constData(), uid_t(-1), ownership.group);
    (void)::chmod(name.constData(), mode_t(ownership.mode));
}

} // namespace FilePlatform
