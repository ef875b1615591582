#pragma once

#include "recovery/recoverycopy.h"

#include <QList>
#include <QLockFile>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The private folder where copies of unsaved documents wait, so that a crash
// or a signal loses nothing.
//
// Layout: <base>/<session>/<id>.recovery for the copies of one running
// program (its session) and <base>/<session>.lock, the QLockFile the program
// holds for as long as it runs. A session whose lock can be taken belongs to
// no running program: its copies are orphans, offered at the next start.
// Folders are made with mode 0700, copies with 0600.
//
// The program makes one store at start-up and keeps it for the whole run; its
// session (lock and folder) begins with the first copy written, so a start
// that never writes one touches nothing on disk but the base folder. On a
// normal exit it calls clear(); a store destroyed without clear() (a signal,
// an abort) leaves its copies for the next start.
class RecoveryStore {
public:
    // A copy left by a program that is no longer running. copy is empty when
    // the file could not be read back; such a file is never removed.
    struct Orphan {
        QString filePath;
        std::optional<RecoveryCopy> copy;
    };

    // The user's own folder: <generic data folder>/velmora/recovery.
    static QString defaultBaseFolder();

    // A store for this program's session under base (made when missing).
    // Check isValid(): without the base folder the store writes nothing.
    explicit RecoveryStore(const QString& base = defaultBaseFolder());
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    bool isValid() const { return m_valid; }
    QString baseFolder() const { return m_base; }
    QString sessionFolder() const;

    // A name for a new document's copy, unique in this session.
    QString newId();
    // Writes the copy under id atomically: the old copy stays whole until the
    // new one is complete. False when it could not be written.
    bool write(const QString& id, const RecoveryCopy& copy);
    // Removes the copy under id, if there is one.
    void remove(const QString& id);
    // The normal exit: removes this session's copies, its folder and its lock.
    // The store writes nothing afterwards.
    void clear();

    // The copies of sessions that no running program owns, oldest session
    // first, each read back. The store takes over those sessions' locks and
    // keeps them until releaseOrphans() or its end, so that a second program
    // started at the same time never gets the same copies too. Each session
    // is handed out once.
    QList<Orphan> orphanedCopies();
    // Deletes the orphans' files: the user declined them, or their documents
    // are open again and have copies of their own. Files that could not be
    // read are kept whatever is passed.
    void removeOrphans(const QList<Orphan>& orphans);
    // Gives up the sessions taken over by orphanedCopies(): folders left
    // empty are removed, and their locks released. A session that still holds
    // a file (one that could not be read) stays for the next start.
    void releaseOrphans();

private:
    QString copyPath(const QString& id) const;
    // Takes this session's lock and makes its folder, once.
    bool beginSession();

    struct TakenSession {
        QString folder;
        std::unique_ptr<QLockFile> lock;
    };

    QString m_base;
    QString m_session;
    std::unique_ptr<QLockFile> m_lock;
    std::vector<TakenSession> m_taken;
    int m_nextId = 1;
    bool m_valid = false;
};
