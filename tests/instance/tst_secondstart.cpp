// Two real starts of the program on the offscreen platform: the second hands
// its files to the first, which opens them. What the first opened is read
// from its recent-files list in its settings file.
#include "instance/handover.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include <unistd.h>

// Each test starts real program processes whose runtime, config, data and home folders all point
// into a fresh temporary root, so they never see the user's own settings or a previous test's
// leftovers.
class tst_SecondStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void answersCommandLine_data();
    void answersCommandLine();
    void secondStartHandsFilesOver();
    void staleSocketTakenOver();
    void newInstanceRunsApart();

private:
    QProcessEnvironment environment(const QString& config) const;
    QProcess* start(const QStringList& arguments, const QString& config = QStringLiteral("config"));
    QString recentFile(int entry, const QString& config = QStringLiteral("config")) const;
    QString page(const QString& name) const {
        return m_root->filePath(QStringLiteral("pages/") + name);
    }
    bool answers() const;

    // Owns the temporary root; resetting it in cleanup deletes every folder the programs used.
    std::unique_ptr<QTemporaryDir> m_root;
    // Computed once per test from the default environment; answers() probes only this path,
    // whichever config folder a later program gets.
    QString m_socket;
    // Owns every started process so cleanup can kill it; start hands out raw pointers that stay
    // valid until cleanup.
    std::vector<std::unique_ptr<QProcess>> m_programs;
};

void tst_SecondStart::init() {
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    const QDir root(m_root->path());
    for (const char* folder : {"run", "home", "pages"})
        QVERIFY(root.mkpath(QLatin1String(folder)));
    // A runtime folder is private to its user.
    QVERIFY(QFile::setPermissions(root.filePath(QStringLiteral("run")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // One page has a non-ASCII name, so file names beyond ASCII are handed over too.
    for (const QString& name :
         {QStringLiteral("a.html"), QStringLiteral("b.html"), QStringLiteral("ページ.html")}) {
        QFile file(page(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<HTML>\r\n</HTML>\r\n");
    }
    m_socket = HandOver::socketPath(::getuid(), environment(QStringLiteral("config")));
}

// Every program is killed, even one that already finished, and waited for before the temporary
// root is removed.
void tst_SecondStart::cleanup() {
    for (const auto& program : m_programs) {
        program->kill();
        program->waitForFinished(5000);
    }
    m_programs.clear();
    m_root.reset();
}

// Both display variables are removed and the offscreen platform is forced, so the program runs
// without a screen. Only the config folder is left to the caller, so two programs can keep
// separate settings while sharing the runtime folder.
QProcessEnvironment tst_SecondStart::environment(const QString& config) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root->filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root->filePath(config));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_root->filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("HOME"), m_root->filePath(QStringLiteral("home")));
    return env;
}

// The process starts asynchronously; callers wait for it to finish or for the socket to answer.
QProcess* tst_SecondStart::start(const QStringList& arguments, const QString& config) {
    auto program = std::make_unique<QProcess>();
    program->setProcessEnvironment(environment(config));
    // Relative names are taken from here.
    program->setWorkingDirectory(m_root->filePath(QStringLiteral("pages")));
    program->start(QStringLiteral(VELMORA_PROGRAM), arguments);
    m_programs.push_back(std::move(program));
    return m_programs.back().get();
}

// The settings file is read from disk on every call, so QTRY polls see what the program wrote
// since. Entry 1 is the most recent file, and a missing entry gives an empty string.
QString tst_SecondStart::recentFile(int entry, const QString& config) const {
    const QSettings settings(m_root->filePath(config + QStringLiteral("/KORVA/Velmora.ini")),
                             QSettings::IniFormat);
    return settings.value(QStringLiteral("Recent Files/RecentFile%1").arg(entry)).toString();
}

// Gives true only if a server accepts within one second, so a socket file with nobody listening
// gives false.
bool tst_SecondStart::answers() const {
    QLocalSocket probe;
    probe.connectToServer(m_socket);
    return probe.waitForConnected(1000);
}

// An empty expected piece means that stream must stay empty; otherwise the stream must contain the
// piece.
void tst_SecondStart::answersCommandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    QTest::newRow("help") << QStringList{"--help"} << 0 << QByteArray("--new-instance")
                          << QByteArray();
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << QStringLiteral("velmora %1.%2.%3\n")
                                    .arg(VELMORA_VERSION_MAJOR)
                                    .arg(VELMORA_VERSION_MINOR)
                                    .arg(VELMORA_VERSION_PATCH)
                                    .toUtf8()
                             << QByteArray();
    // The file name comes before the bad option, yet the program must exit with 2 and name the
    // option on standard error.
    QTest::newRow("unknown option")
        << QStringList{"a.html", "--bogus"} << 2 << QByteArray() << QByteArray("bogus");
}

void tst_SecondStart::answersCommandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    QProcess* program = start(arguments);
    QVERIFY(program->waitForFinished(10000));
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program->exitCode(), exitCode);
    const QByteArray standardOut = program->readAllStandardOutput();
    const QByteArray standardError = program->readAllStandardError();
    QVERIFY2(out.isEmpty() ? standardOut.isEmpty() : standardOut.contains(out), standardOut);
    QVERIFY2(err.isEmpty() ? standardError.isEmpty() : standardError.contains(err), standardError);
    // Answering the command line must not leave a socket file behind.
    QVERIFY(!QFileInfo::exists(m_socket));
}

void tst_SecondStart::secondStartHandsFilesOver() {
    QProcess* first = start({QStringLiteral("ページ.html")});
    // The first start has up to 20 s to listen and 10 s more to record its file.
    QTRY_VERIFY_WITH_TIMEOUT(answers(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(recentFile(1), page(QStringLiteral("ページ.html")), 10000);

    // A relative and an absolute name; the files open in this order.
    QProcess* second = start({QStringLiteral("b.html"), page(QStringLiteral("a.html"))});
    // Once the second start has handed its files over, it must exit by itself with code 0 while
    // the first keeps running.
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    // After the hand-over the entries are a, b, ページ: a was opened last. The relative b.html must
    // arrive as a full path under pages, resolved from the second start's working folder.
    QTRY_COMPARE_WITH_TIMEOUT(recentFile(1), page(QStringLiteral("a.html")), 10000);
    QCOMPARE(recentFile(2), page(QStringLiteral("b.html")));
    QCOMPARE(recentFile(3), page(QStringLiteral("ページ.html")));
    QCOMPARE(first->state(), QProcess::Running);
}

void tst_SecondStart::staleSocketTakenOver() {
    // A program that dies leaves its socket file behind.
    QProcess* crashed = start({});
    QTRY_VERIFY_WITH_TIMEOUT(answers(), 20000);
    crashed->kill();
    QVERIFY(crashed->waitForFinished(5000));
    // After the kill the socket file is still there but nobody answers it: the stale state the
    // next start must handle.
    QVERIFY(QFileInfo::exists(m_socket));
    QVERIFY(!answers());

    // The next plain start must take over the stale path and listen itself, then accept a.html
    // from a further start.
    QProcess* next = start({});
    QTRY_VERIFY_WITH_TIMEOUT(answers(), 20000);
    QProcess* handing = start({QStringLiteral("a.html")});
    QVERIFY(handing->waitForFinished(10000));
    QCOMPARE(handing->exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(recentFile(1), page(QStringLiteral("a.html")), 10000);
    QCOMPARE(next->state(), QProcess::Running);
}

void tst_SecondStart::newInstanceRunsApart() {
    QProcess* first = start({});
    QTRY_VERIFY_WITH_TIMEOUT(answers(), 20000);

    // --new-instance with its own config folder must open a.html itself. The first program's
    // recent list stays empty, and both keep running.
    QProcess* apart = start({QStringLiteral("--new-instance"), QStringLiteral("a.html")},
                            QStringLiteral("config-apart"));
    QTRY_COMPARE_WITH_TIMEOUT(recentFile(1, QStringLiteral("config-apart")),
                              page(QStringLiteral("a.html")), 20000);
    QCOMPARE(apart->state(), QProcess::Running);
    QCOMPARE(recentFile(1), QString());
    QCOMPARE(first->state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(tst_SecondStart)
#include "tst_secondstart.moc"
