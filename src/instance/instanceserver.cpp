#include "instance/instanceserver.h"

#include "instance/handover.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <unistd.h>

namespace {

// A socket file planted by someone else is not our program's.
bool ownedByUs(const QString& socketPath) {
    const QFileInfo info(socketPath);
    return !info.exists() || info.ownerId() == ::getuid();
}

// True when a program accepts connections at the socket.
bool someoneAnswers(const QString& socketPath) {
    QLocalSocket probe;
    probe.connectToServer(socketPath);
    const bool connected = probe.waitForConnected(1000);
    // A full queue of a living program times out rather than refusing.
    return connected || probe.error() == QLocalSocket::SocketTimeoutError;
}

} // namespace

InstanceServer::InstanceServer(QObject* parent)
    : QObject(parent)
    , m_server(new QLocalServer(this)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] { acceptConnection(); });
}

bool InstanceServer::listen(const QString& socketPath) {
    if (!ownedByUs(socketPath) || someoneAnswers(socketPath))
        return false;
    QLocalServer::removeServer(socketPath);
    return m_server->listen(socketPath);
}

bool InstanceServer::isListening() const {
    return m_server->isListening();
}

void InstanceServer::acceptConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->setReadBufferSize(HandOver::MaxMessageBytes + 4);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A client that stalls does not keep its connection.
        QTimer::singleShot(ConnectionTimeoutMs, socket, [socket] { socket->abort(); });
    }
}

void InstanceServer::read(QLocalSocket* socket) {
    QByteArray received = socket->property("received").toByteArray();
    received += socket->read(HandOver::MaxMessageBytes + 5 - received.size());
    QStringList paths;
    switch (HandOver::decode(received, paths)) {
    case HandOver::Status::Incomplete:
        socket->setProperty("received", received);
        return;
    case HandOver::Status::Invalid:
        socket->abort();
        return;
    case HandOver::Status::Complete:
        break;
    }
    socket->setProperty("received", QVariant());
    socket->write(QByteArray(1, HandOver::Accepted));
    socket->flush();
    socket->disconnectFromServer();
    // Opening may show message boxes; the second start has its answer first.
    Q_EMIT filesReceived(HandOver::existingAbsolutePaths(paths));
}

HandOverResult handOverFiles(const QString& socketPath, const QStringList& paths, int timeoutMs) {
    if (!ownedByUs(socketPath))
        return HandOverResult::NoProgram;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs)) {
        return socket.error() == QLocalSocket::SocketTimeoutError ? HandOverResult::NoAnswer
                                                                  : HandOverResult::NoProgram;
    }
    socket.write(HandOver::encode(paths));
    const QDeadlineTimer writing(timeoutMs);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(writing.remainingTime())))
            return HandOverResult::NoAnswer;
    }
    const QDeadlineTimer answering(timeoutMs);
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(int(answering.remainingTime())))
            return HandOverResult::NoAnswer;
    }
    char answer = 0;
    socket.getChar(&answer);
    return answer == HandOver::Accepted ? HandOverResult::Delivered : HandOverResult::NoAnswer;
}
