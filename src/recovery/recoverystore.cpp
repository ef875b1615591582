#include "recovery/recoverystore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUuid>

#include <cstdio>

namespace {

const QString CopySuffix = QStringLiteral(".recovery");
const QString LockSuffix = QStringLiteral(".lock");
constexpr QFile::Permissions FolderMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
constexpr QFile::Permissions FileMode =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

// A folder only this user can enter, whatever the umask.
bool makePrivateFolder(const QString& path) {
    QDir dir;
    if (!dir.exists(path) && !dir.mkpath(QFileInfo(path).path()))
        return false;
    if (!dir.exists(path) && !dir.mkdir(path, FolderMode))
        return false;
    return QFile::setPermissions(path, FolderMode);
}

// A lock held by a running program is never stale however old it is; only a
// lock whose program is gone can be taken.
std::unique_ptr<QLockFile> tryLock(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

QFileInfoList copiesIn(const QString& folder) {
    return QDir(folder).entryInfoList({u'*' + CopySuffix}, QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

QString RecoveryStore::defaultBaseFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/velmora/recovery");
}

RecoveryStore::RecoveryStore(const QString& base)
    : m_base(base)
    , m_session(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    m_valid = makePrivateFolder(m_base);
}

bool RecoveryStore::beginSession() {
    if (m_lock)
        return true;
    // The lock first, the folder second: a folder without its lock is taken
    // for an orphan, so it must never exist before the lock does.
    m_lock = tryLock(m_base + u'/' + m_session + LockSuffix);
    if (m_lock && makePrivateFolder(sessionFolder()))
        return true;
    m_lock.reset();
    return false;
}

RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::sessionFolder() const {
    return m_base + u'/' + m_session;
}

QString RecoveryStore::copyPath(const QString& id) const {
    return sessionFolder() + u'/' + id + CopySuffix;
}

QString RecoveryStore::newId() {
    QString id;
    do
        id = QString::number(m_nextId++);
    while (m_lock && QFile::exists(copyPath(id)));
    return id;
}

bool RecoveryStore::write(const QString& id, const RecoveryCopy& copy) {
    if (!m_valid || !beginSession())
        return false;
    const QByteArray bytes = serializeRecoveryCopy(copy);
#ifdef Q_OS_UNIX
    // Atomic like QSaveFile, but without its sync to disk: that alone costs a
    // frame and more (13 ms measured, far longer on a busy disk), on the
    // thread that takes the typing. A crash or a signal of the program keeps
    // what it wrote; only a crash of the whole system could lose the newest
    // copy. QTemporaryFile makes the file 0600, and rename() replaces the old
    // copy in one step.
    QTemporaryFile file(copyPath(id) + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    if (std::rename(QFile::encodeName(file.fileName()).constData(),
                    QFile::encodeName(copyPath(id)).constData()) != 0)
        return false;
    file.setAutoRemove(false);
    return true;
#else
    QSaveFile file(copyPath(id));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(FileMode);
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
#endif
}

void RecoveryStore::remove(const QString& id) {
    if (m_lock)
        QFile::remove(copyPath(id));
}

void RecoveryStore::clear() {
    if (!m_valid)
        return;
    m_valid = false;
    // With the copies go QSaveFile's unfinished temporary files, if any.
    if (m_lock)
        QDir(sessionFolder()).removeRecursively();
    m_lock.reset();
    releaseOrphans();
}

QList<RecoveryStore::Orphan> RecoveryStore::orphanedCopies() {
    QList<Orphan> orphans;
    if (!m_valid)
        return orphans;
    QFileInfoList sessions =
        QDir(m_base).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    std::sort(sessions.begin(), sessions.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() < b.lastModified();
    });
    for (const QFileInfo& session : sessions) {
        if (session.fileName() == m_session)
            continue;
        const QString folder = session.filePath();
        const bool alreadyTaken = std::any_of(m_taken.cbegin(), m_taken.cend(),
                                              [&](const auto& t) { return t.folder == folder; });
        if (alreadyTaken)
            continue;
        auto lock = tryLock(folder + LockSuffix);
        if (!lock)
            continue; // its program is running
        for (const QFileInfo& file : copiesIn(folder)) {
            Orphan orphan{file.filePath(), std::nullopt};
            QFile in(file.filePath());
            if (in.open(QIODevice::ReadOnly))
                orphan.copy = parseRecoveryCopy(in.readAll());
            orphans.append(orphan);
        }
        m_taken.push_back({folder, std::move(lock)});
    }
    return orphans;
}

void RecoveryStore::removeOrphans(const QList<Orphan>& orphans) {
    for (const Orphan& orphan : orphans) {
        if (orphan.copy)
            QFile::remove(orphan.filePath);
    }
}

void RecoveryStore::releaseOrphans() {
    for (TakenSession& taken : m_taken) {
        // Temporary files of a write that a crash cut short hold nothing the
        // copy beside them lacks.
        const QDir folder(taken.folder);
        for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
            if (!file.fileName().endsWith(CopySuffix))
                QFile::remove(file.filePath());
        }
        // rmdir removes only an empty folder: one still holding a file that
        // could not be read stays, and is offered again next time.
        QDir().rmdir(taken.folder);
        taken.lock.reset();
    }
    m_taken.clear();
}
