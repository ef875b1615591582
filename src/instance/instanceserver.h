#pragma once

#include <QObject>
#include <QStringList>

class QSocketNotifier;

// The running program's end of the hand-over (see handover.h): listens on
// the per-user, per-display socket and reports the files a second start
// sends. It reads at most HandOver::MaxMessageBytes per connection, drops a
// connection that sends nonsense or stalls, and passes on only existing
// absolute paths. Only this user's processes can connect: the socket file
// is the user's alone and every peer's user id is checked.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    // Stops listening and removes the socket file.
    ~InstanceServer() override;

    // Listens at `socketPath`. A socket file that nobody answers on (left
    // behind by a program that crashed) is removed and taken over. False when
    // another program answers there, or when listening fails.
    bool listen(const QString& socketPath);
    bool isListening() const;

    // How long a connection may take to send its message.
    static constexpr int ConnectionTimeoutMs = 5000;

Q_SIGNALS:
    // The files of one second start (possibly none), in the order sent.
    void filesReceived(const QStringList& paths);

private:
    void acceptConnections();

    int m_listener = -1;
    QString m_socketPath;
    QSocketNotifier* m_notifier = nullptr;
};

enum class HandOverResult {
    Delivered, // the running program took the files
    NoProgram, // nobody listens: this start becomes the program
    NoAnswer,  // a program is there but did not answer in time
};

// The second start's end: sends `paths` (absolute) to the program listening
// at `socketPath` and waits for its answer, never longer than `timeoutMs` for
// each of connecting, writing and the answer. A socket owned by another user,
// or a peer running as another user, is never written to.
HandOverResult handOverFiles(const QString& socketPath, const QStringList& paths,
                             int timeoutMs = 2000);
