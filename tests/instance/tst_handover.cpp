/*
 * Tests how a second start hands its file paths to a running program over a local socket. HandOver
 * encodes a message as a four-byte big-endian length followed by UTF-8 paths, each ended by a NUL
 * byte. decode reports Complete, Incomplete or Invalid. socketPath builds the socket's location
 * from the user id and the environment. InstanceServer listens on that path and emits
 * filesReceived. handOverFiles is the blocking client side, so tests that need both run it on
 * another thread while this thread's event loop lets the server answer. Further tests cover a
 * socket file nobody answers on, a second server, no socket at all and a client of another user.
 */
#include "instance/handover.h"
#include "instance/instanceserver.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The length is passed apart from the payload, so a test can build a header that claims more or
// fewer bytes than follow it.
QByteArray lengthPrefixed(const QByteArray& payload, quint32 length) {
    QByteArray message(4, '\0');
    qToBigEndian(length, message.data());
    return message + payload;
}

QByteArray lengthPrefixed(const QByteArray& payload) {
    return lengthPrefixed(payload, quint32(payload.size()));
}

// A socket file with nobody behind it, as a program that crashed leaves.
bool leaveSocketFile(const QString& path) {
    // The socket is bound but never listens, and it is closed at once. The file stays at the path,
    // and a connect to it is refused.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // qstrncpy always ends the copy with a NUL within sun_path, cutting off a path that is too
    // long.
    qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Runs the blocking second-start side on its own thread, so that the server
// in this thread can answer.
HandOverResult handOverFromThread(const QString& socketPath, const QStringList& paths) {
    HandOverResult result = HandOverResult::NoAnswer;
    // The lambda writes result by reference. It is read only after the thread has finished, and
    // the thread is deleted only then.
    QThread* thread = QThread::create([&] { result = handOverFiles(socketPath, paths, 5000); });
    thread->start();
    // The client gives up after its own time-outs, so this ends.
    if (!QTest::qWaitFor([thread] { return thread->isFinished(); }, 20000))
        thread->wait();
    delete thread;
    return result;
}

} // namespace

class tst_HandOver : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decode_data();
    void decode();
    void encodeDecodesBack();
    void socketPath_data();
    void socketPath();
    void serverPassesOnExistingAbsolutePaths();
    void serverDropsBadMessages_data();
    void serverDropsBadMessages();
    void takesOverSocketNobodyAnswers_data();
    void takesOverSocketNobodyAnswers();
    void leavesLivingProgramAlone();
    void nobodyListening();
    void ignoresOtherUsers();
};

void tst_HandOver::decode_data() {
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("paths");

    // The statuses are stored as ints because the data column is typed int.
    const int complete = int(HandOver::Status::Complete);
    const int incomplete = int(HandOver::Status::Incomplete);
    const int invalid = int(HandOver::Status::Invalid);
    // A zero length with no payload is a whole message naming no files.
    QTest::newRow("no files") << lengthPrefixed({}) << complete << QStringList{};
    // The explicit byte counts keep the NUL bytes, which a plain C string would end at. A newline
    // inside a name is kept as part of it.
    QTest::newRow("two files") << lengthPrefixed(QByteArray("/a/b.html\0/c d\n.html\0", 21))
                               << complete << QStringList{"/a/b.html", "/c d\n.html"};
    QTest::newRow("utf-8 name") << lengthPrefixed(QByteArray("/\xe3\x81\x82.html\0", 10))
                                << complete << QStringList{"/あ.html"};
    // U+FEFF first in a path is part of the name, not a byte order mark.
    QTest::newRow("paths beginning with U+FEFF")
        << lengthPrefixed(QByteArray("\xEF\xBB\xBF/a\0\xEF\xBB\xBF"
                                     "b\0",
                                     11))
        << complete << QStringList{QStringLiteral("\uFEFF/a"), QStringLiteral("\uFEFFb")};
    // Fewer than four bytes do not make a full header yet, so decode waits for more rather than
    // refusing.
    QTest::newRow("half a header") << QByteArray(2, '\0') << incomplete << QStringList{};
    // The header claims 8 bytes but only 4 follow, so the message is still arriving.
    QTest::newRow("half the payload")
        << lengthPrefixed(QByteArray("/a.h", 4), 8) << incomplete << QStringList{};
    // A length over MaxMessageBytes is refused from the header alone, before any payload comes.
    QTest::newRow("longer than allowed")
        << lengthPrefixed({}, quint32(HandOver::MaxMessageBytes + 1)) << invalid << QStringList{};
    // A byte after a whole message makes it Invalid; it is not kept for a following message.
    QTest::newRow("bytes after the message")
        << lengthPrefixed(QByteArray("/a\0", 3)) + "x" << invalid << QStringList{};
    // The last path must end in a NUL byte as well.
    QTest::newRow("unended path") << lengthPrefixed("/a.html") << invalid << QStringList{};
    // Two NUL bytes in a row would name an empty path, which is refused.
    QTest::newRow("empty path") << lengthPrefixed(QByteArray("/a\0\0", 4)) << invalid
                                << QStringList{};
    // Bytes that are not valid UTF-8 make the whole message Invalid, not only the path they are
    // in.
    QTest::newRow("not utf-8") << lengthPrefixed(QByteArray("/\x82\xa0.html\0", 9)) << invalid
                               << QStringList{};
    // MaxFiles + 1 paths are refused while exactly MaxFiles pass, so the limit counts inclusively.
    QTest::newRow("too many files")
        << lengthPrefixed(QByteArray("/a\0", 3).repeated(HandOver::MaxFiles + 1)) << invalid
        << QStringList{};
    QTest::newRow("as many files as allowed")
        << lengthPrefixed(QByteArray("/a\0", 3).repeated(HandOver::MaxFiles)) << complete
        << QStringList(HandOver::MaxFiles, QStringLiteral("/a"));
}

void tst_HandOver::decode() {
    QFETCH(QByteArray, received);
    QFETCH(int, status);
    QFETCH(QStringList, paths);

    QStringList decoded;
    QCOMPARE(int(HandOver::decode(received, decoded)), status);
    // On Incomplete or Invalid, decoded must stay empty: no paths from the part already read are
    // handed back.
    QCOMPARE(decoded, paths);
}

// Non-ASCII text, a space, a newline and a leading U+FEFF must all come back unchanged through
// encode and decode.
void tst_HandOver::encodeDecodesBack() {
    const QStringList paths = {"/home/u/ページ.html", "/tmp/a b.html", "/x/改行\n.html",
                               QStringLiteral("\uFEFF/x.html")};
    QStringList decoded;
    QCOMPARE(HandOver::decode(HandOver::encode(paths), decoded), HandOver::Status::Complete);
    QCOMPARE(decoded, paths);
}

void tst_HandOver::socketPath_data() {
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("path");

    const QString temp = QDir::tempPath();
    // The name joins the user id, the Wayland display, the X display and the platform with "_",
    // and ":" turns into "_". DISPLAY=:0 alone gives "" + "_" + "_0" + "_" + "", which is "__0_".
    QTest::newRow("x display, runtime folder")
        << QStringList{"DISPLAY=:0", "XDG_RUNTIME_DIR=/run/user/1000"} << ""
        << "/run/user/1000/velmora-1000-__0_";
    QTest::newRow("wayland and x")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1", "XDG_RUNTIME_DIR=/run/user/1000"}
        << ""
        << "/run/user/1000/velmora-1000-wayland-0__1_";
    // With no XDG_RUNTIME_DIR, or a relative one, the socket goes into QDir::tempPath().
    QTest::newRow("no runtime folder")
        << QStringList{"DISPLAY=:0"} << "" << temp + "/velmora-1000-__0_";
    QTest::newRow("relative runtime folder ignored")
        << QStringList{"DISPLAY=:0", "XDG_RUNTIME_DIR=run"} << "" << temp + "/velmora-1000-__0_";
    QTest::newRow("qt platform") << QStringList{"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=/r"}
                                 << ""
                                 << "/r/velmora-1000-__offscreen";
    // A -platform value given on the command line takes the place of QT_QPA_PLATFORM.
    QTest::newRow("-platform wins")
        << QStringList{"QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=/r"} << "offscreen"
        << "/r/velmora-1000-__offscreen";
    // A display value this long, holding "/" and "..", is not used as written: a fixed-length hash
    // stands in its place.
    QTest::newRow("long display hashed")
        << QStringList{"DISPLAY=" + QString(200, u'x') + "/../", "XDG_RUNTIME_DIR=/r"} << ""
        << "/r/velmora-1000-79739f1aabbf3919";
}

void tst_HandOver::socketPath() {
    QFETCH(QStringList, environment);
    QFETCH(QString, platform);
    QFETCH(QString, path);

    QProcessEnvironment env;
    // section splits at the first "=" only, so the value may itself hold "=".
    for (const QString& entry : environment)
        env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    QCOMPARE(HandOver::socketPath(1000, env, platform), path);
}

// Of the three paths sent, a missing file and a relative name are dropped. The existing path is
// cleaned of "/./" and arrives alone, in one filesReceived.
void tst_HandOver::serverPassesOnExistingAbsolutePaths() {
    QTemporaryDir folder;
    const QString page = folder.filePath(QStringLiteral("ページ.html"));
    QVERIFY(QFile(page).open(QIODevice::WriteOnly));
    const QString socketPath = folder.filePath(QStringLiteral("socket"));
    InstanceServer server;
    QVERIFY(server.listen(socketPath));
    QSignalSpy received(&server, &InstanceServer::filesReceived);

    const QStringList sent = {folder.filePath(QStringLiteral("gone.html")),
                              QStringLiteral("ページ.html"),
                              folder.path() + QStringLiteral("/./ページ.html")};
    // Delivered means the server answered, even though it passed on only one of the three paths.
    QCOMPARE(handOverFromThread(socketPath, sent), HandOverResult::Delivered);
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.at(0).at(0).toStringList(), QStringList{page});
}

void tst_HandOver::serverDropsBadMessages_data() {
    QTest::addColumn<QByteArray>("message");
    // The header claims one byte over the limit, so the server must drop the message after 64
    // bytes, without waiting for the rest.
    QTest::newRow("longer than allowed")
        << lengthPrefixed(QByteArray(64, 'x'), quint32(HandOver::MaxMessageBytes) + 1);
    QTest::newRow("not utf-8") << lengthPrefixed(QByteArray("/\xff\0", 3));
    // More bytes than MaxMessageBytes, all '/', with no whole message among them.
    QTest::newRow("endless") << QByteArray(HandOver::MaxMessageBytes + 64, '/');
}

void tst_HandOver::serverDropsBadMessages() {
    QFETCH(QByteArray, message);
    QTemporaryDir folder;
    const QString socketPath = folder.filePath(QStringLiteral("socket"));
    InstanceServer server;
    QVERIFY(server.listen(socketPath));
    QSignalSpy received(&server, &InstanceServer::filesReceived);

    QLocalSocket client;
    client.connectToServer(socketPath);
    QVERIFY(client.waitForConnected(2000));
    client.write(message);
    // The server closes the connection without writing anything back, and it emits no files.
    QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(client.readAll(), QByteArray());
    QCOMPARE(received.size(), 0);
    // The server still serves the next start.
    QCOMPARE(handOverFromThread(socketPath, {}), HandOverResult::Delivered);
    QTRY_COMPARE(received.size(), 1);
}

void tst_HandOver::takesOverSocketNobodyAnswers_data() {
    QTest::addColumn<bool>("closedServer");
    QTest::newRow("socket file left behind") << false;
    QTest::newRow("server gone, file kept") << true;
}

void tst_HandOver::takesOverSocketNobodyAnswers() {
    QFETCH(bool, closedServer);
    QTemporaryDir folder;
    const QString socketPath = folder.filePath(QStringLiteral("socket"));
    // Closing a QLocalServer removes its socket file. Moving the file aside and back keeps it in
    // place with nobody listening.
    if (closedServer) {
        // A listening server whose file outlives it.
        QLocalServer old;
        QVERIFY(old.listen(socketPath));
        const QString kept = socketPath + QStringLiteral(".kept");
        QVERIFY(QFile::rename(socketPath, kept));
        old.close();
        QVERIFY(QFile::rename(kept, socketPath));
    } else {
        QVERIFY(leaveSocketFile(socketPath));
    }
    QVERIFY(QFileInfo::exists(socketPath));
    // Called on this thread because no server here has to answer. A socket file nobody answers on
    // counts as no program.
    QCOMPARE(handOverFiles(socketPath, {}, 1000), HandOverResult::NoProgram);

    InstanceServer server;
    // The new server must take over the socket file left behind, or listen would fail.
    QVERIFY(server.listen(socketPath));
    QSignalSpy received(&server, &InstanceServer::filesReceived);
    QCOMPARE(handOverFromThread(socketPath, {}), HandOverResult::Delivered);
    QTRY_COMPARE(received.size(), 1);
}

void tst_HandOver::leavesLivingProgramAlone() {
    QTemporaryDir folder;
    const QString socketPath = folder.filePath(QStringLiteral("socket"));
    InstanceServer running;
    QVERIFY(running.listen(socketPath));
    QSignalSpy received(&running, &InstanceServer::filesReceived);

    InstanceServer second;
    // A second server must not take a socket a living program still answers on. The hand-over
    // still reaches the first server.
    QVERIFY(!second.listen(socketPath));
    QVERIFY(!second.isListening());
    QCOMPARE(handOverFromThread(socketPath, {}), HandOverResult::Delivered);
    QTRY_COMPARE(received.size(), 1);
}

void tst_HandOver::nobodyListening() {
    QTemporaryDir folder;
    // With no socket file at all, handOverFiles with its default time-out reports no program.
    QCOMPARE(handOverFiles(folder.filePath(QStringLiteral("none")), {QStringLiteral("/a")}),
             HandOverResult::NoProgram);
}

void tst_HandOver::ignoresOtherUsers() {
    // Changing to another user id needs root, so the test is skipped otherwise.
    if (::getuid() != 0)
        QSKIP("needs root to connect as another user");
    QTemporaryDir folder;
    const QString socketPath = folder.filePath(QStringLiteral("socket"));
    InstanceServer server;
    QVERIFY(server.listen(socketPath));
    QSignalSpy received(&server, &InstanceServer::filesReceived);
    // Past the file's mode, as a careless or hostile set-up might leave it.
    QVERIFY(::chmod(folder.path().toLocal8Bit().constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(socketPath).constData(), 0666) == 0);

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof address.sun_path);
    const QByteArray message = HandOver::encode({QStringLiteral("/etc/passwd")});
    // The child sends a well-formed message naming one path, as another user. Its exit code also
    // tells whether changing the user id (2) or connecting (3) failed.
    const pid_t child = ::fork();
    if (child == 0) {
        // Only system calls between fork and exit: 0 = refused, 1 = answered.
        if (::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(3);
        ::send(fd, message.constData(), size_t(message.size()), MSG_NOSIGNAL);
        char answer = 0;
        ::_exit(::recv(fd, &answer, 1, 0) == 1 ? 1 : 0);
    }
    int status = 0;
    // WNOHANG with qWait between polls keeps this thread's event loop running, so the server can
    // accept and handle the child's connection.
    while (::waitpid(child, &status, WNOHANG) == 0)
        QTest::qWait(10);
    QVERIFY(WIFEXITED(status));
    // Exit 0 means the connect got through but no byte came back; with no filesReceived, the
    // server dropped the other user's message.
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(received.size(), 0);
}

QTEST_GUILESS_MAIN(tst_HandOver)
#include "tst_handover.moc"
