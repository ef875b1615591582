#include "pagefiles/fileplatform.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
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

bool readRegularFile(const QString& path, QByteArray& bytes, FileStamp& stamp) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat facts {};
    bool ok = ::fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode);
    if (ok) {
        // As QFileInfo tells the time, to the millisecond, so the stamp
        // compares equal with stampOf's.
        stamp = {QDateTime::fromMSecsSinceEpoch(qint64(facts.st_mtim.tv_sec) * 1000 +
                                                facts.st_mtim.tv_nsec / 1000000),
                 qint64(facts.st_size)};
        bytes.resize(qsizetype(facts.st_size));
        qsizetype got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            got += n;
        }
        bytes.truncate(got);
    }
    ::close(fd);
    return ok;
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

QString reserveSpace(QFileDevice& file, qint64 size) {
    const qint64 old = file.size();
    if (size <= old)
        return QString();
    int error = ::posix_fallocate(file.handle(), off_t(old), off_t(size - old));
    // A file system that cannot take room ahead is at least asked for the
    // length, which a size limit refuses.
    if (error == EINVAL || error == EOPNOTSUPP || error == ENODEV)
        error = ::ftruncate(file.handle(), off_t(size)) == 0 ? 0 : errno;
    if (error == 0)
        return QString();
    (void)::ftruncate(file.handle(), off_t(old));
    return qt_error_string(error);
}

} // namespace FilePlatform
