#include "instance/instanceserver.h"

#include "instance/handover.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

// The socket is plain POSIX: the hand-over needs nothing more, and a second
// start that only hands its files over loads no further library.

namespace {

// A descriptor closed when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1)
        : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// A socket file planted by someone else is not our program's.
bool ownedByUs(const QString& socketPath) {
    const QFileInfo info(socketPath);
    return !info.exists() || info.ownerId() == ::getuid();
}

bool toAddress(const QString& socketPath, sockaddr_un& address) {
    const QByteArray name = QFile::encodeName(socketPath);
    address = {};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return true;
}

bool peerIsThisUser(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == ::getuid();
}

bool setNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Waits until `fd` is ready for `events`; false once the deadline passes.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd ready{fd, events, 0};
        const int result = ::poll(&ready, 1, int(qMin<qint64>(deadline.remainingTime(), INT_MAX)));
        if (result > 0)
            return true;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

enum class Connection { Made, Refused, Busy };

// Connects a non-blocking socket to `socketPath`. A program whose queue is
// full keeps the connect waiting; the send time-out bounds that wait.
Connection connectTo(const QString& socketPath, int timeoutMs, FileDescriptor& socket) {
    sockaddr_un address;
    if (!toAddress(socketPath, address))
        return Connection::Refused;
    socket.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.isValid())
        return Connection::Refused;
    const timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    while (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
           0) {
        if (errno == EINTR)
            continue;
        if (errno == EISCONN)
            break;
        return errno == EAGAIN || errno == EINPROGRESS ? Connection::Busy : Connection::Refused;
    }
    return setNonBlocking(socket.get()) ? Connection::Made : Connection::Refused;
}

// True when a program accepts connections at the socket.
bool someoneAnswers(const QString& socketPath) {
    FileDescriptor probe;
    return connectTo(socketPath, 1000, probe) != Connection::Refused;
}

bool sendAll(int fd, const QByteArray& bytes, const QDeadlineTimer& deadline) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else if (!(n < 0 && errno == EAGAIN && waitFor(fd, POLLOUT, deadline)))
            return false;
    }
    return true;
}

// One second start's connection: reads its message, answers, and ends.
class HandOverConnection : public QObject {
public:
    using Delivery = std::function<void(const QStringList&)>;

    HandOverConnection(int fd, Delivery deliver, QObject* parent)
        : QObject(parent)
        , m_socket(fd)
        , m_notifier(fd, QSocketNotifier::Read)
        , m_deliver(std::move(deliver)) {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { read(); });
        // A client that stalls does not keep its connection.
        QTimer::singleShot(InstanceServer::ConnectionTimeoutMs, this, [this] { end(); });
    }
    ~HandOverConnection() override { m_notifier.setEnabled(false); }

private:
    void read() {
        // One byte past the longest message tells a message that is too long.
        const qsizetype limit = 4 + HandOver::MaxMessageBytes + 1;
        for (;;) {
            char buffer[65536];
            const size_t room = size_t(qMin<qsizetype>(sizeof buffer, limit - m_received.size()));
            const ssize_t n = ::recv(m_socket.get(), buffer, room, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EAGAIN)
                break;
            if (n <= 0)
                return end(); // closed by the client, or failed
            m_received.append(buffer, n);
            if (m_received.size() >= limit)
                break;
        }
        QStringList paths;
        switch (HandOver::decode(m_received, paths)) {
        case HandOver::Status::Incomplete:
            return;
        case HandOver::Status::Invalid:
            return end();
        case HandOver::Status::Complete:
            break;
        }
        const char accepted = HandOver::Accepted;
        ::send(m_socket.get(), &accepted, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        // Opening may show message boxes; the second start has its answer
        // first, and this connection is done before they show.
        const Delivery deliver = m_deliver;
        end();
        deliver(HandOver::existingAbsolutePaths(paths));
    }

    void end() {
        m_notifier.setEnabled(false);
        m_socket.reset();
        deleteLater();
    }

    FileDescriptor m_socket;
    QSocketNotifier m_notifier;
    Delivery m_deliver;
    QByteArray m_received;
};

} // namespace

InstanceServer::InstanceServer(QObject* parent)
    : QObject(parent) {}

InstanceServer::~InstanceServer() {
    if (m_listener < 0)
        return;
    m_notifier->setEnabled(false);
    ::close(m_listener);
    QFile::remove(m_socketPath);
}

bool InstanceServer::listen(const QString& socketPath) {
    if (isListening() || !ownedByUs(socketPath) || someoneAnswers(socketPath))
        return false;
    sockaddr_un address;
    if (!toAddress(socketPath, address))
        return false;
    FileDescriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!listener.isValid())
        return false;
    // A file nobody answers on is what a crashed program left behind.
    QFile::remove(socketPath);
    if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
    // Nobody can connect before listen(), so the file is the user's alone first.
    if (::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(listener.get(), 64) != 0) {
        QFile::remove(socketPath);
        return false;
    }
    m_listener = listener.release();
    m_socketPath = socketPath;
    m_notifier = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { acceptConnections(); });
    return true;
}

bool InstanceServer::isListening() const {
    return m_listener >= 0;
}

void InstanceServer::acceptConnections() {
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // EAGAIN: all taken; anything else: try at the next wake-up
        }
        if (!peerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        new HandOverConnection(
            fd, [this](const QStringList& paths) { Q_EMIT filesReceived(paths); }, this);
    }
}

HandOverResult handOverFiles(const QString& socketPath, const QStringList& paths, int timeoutMs) {
    if (!ownedByUs(socketPath))
        return HandOverResult::NoProgram;
    FileDescriptor socket;
    switch (connectTo(socketPath, timeoutMs, socket)) {
    case Connection::Refused:
        return HandOverResult::NoProgram;
    case Connection::Busy:
        return HandOverResult::NoAnswer;
    case Connection::Made:
        break;
    }
    if (!peerIsThisUser(socket.get()))
        return HandOverResult::NoProgram;
    if (!sendAll(socket.get(), HandOver::encode(paths), QDeadlineTimer(timeoutMs)))
        return HandOverResult::NoAnswer;

    const QDeadlineTimer answering(timeoutMs);
    char answer = 0;
    for (;;) {
        const ssize_t n = ::recv(socket.get(), &answer, 1, 0);
        if (n == 1)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (!(n < 0 && errno == EAGAIN && waitFor(socket.get(), POLLIN, answering)))
            return HandOverResult::NoAnswer;
    }
    return answer == HandOver::Accepted ? HandOverResult::Delivered : HandOverResult::NoAnswer;
}
