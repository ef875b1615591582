/*
 * Starts recoverysignalhelper as a child process with a temporary folder, sends it one signal once
 * it prints "ready", and then checks what a new RecoveryStore on that folder finds. For signals
 * that can be handled, the helper must exit normally with 128 + the signal, leaving a copy that
 * includes the unsaved " after". SIGKILL cannot be handled, so the process crashes, and only the
 * copy written before "ready" remains.
 */
#include "recovery/recoverystore.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class tst_TerminationSignals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void copyLeftForNextStart_data();
    void copyLeftForNextStart();
};

void tst_TerminationSignals::copyLeftForNextStart_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("text"); // of the copy the next start finds
    QTest::newRow("SIGTERM writes at once") << int(SIGTERM) << QStringLiteral("before after");
    QTest::newRow("SIGHUP writes at once") << int(SIGHUP) << QStringLiteral("before after");
    QTest::newRow("SIGINT writes at once") << int(SIGINT) << QStringLiteral("before after");
    // No handler runs; the lock of the dead program is stale, and its last
    // copy is found.
    QTest::newRow("SIGKILL leaves the last copy") << int(SIGKILL) << QStringLiteral("before");
}

void tst_TerminationSignals::copyLeftForNextStart() {
    QFETCH(int, signal);
    QFETCH(QString, text);
    QTemporaryDir dir;
    QProcess program;
    program.start(QStringLiteral(RECOVERY_SIGNAL_HELPER), {dir.path()});
    QVERIFY(program.waitForStarted());
    // Waits for "ready", because the signal handler is only connected just before that line is
    // printed. A signal sent earlier would not be handled.
    QVERIFY(program.waitForReadyRead(10000));
    QCOMPARE(program.readLine(), QByteArray("ready\n"));

    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    QVERIFY(program.waitForFinished(10000));
    if (signal == SIGKILL) {
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    } else {
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // For example, SIGTERM (15) must give exit code 143.
        QCOMPARE(program.exitCode(), 128 + signal);
    }

    RecoveryStore next(dir.path());
    const QList<RecoveryStore::Orphan> orphans = next.orphanedCopies();
    QCOMPARE(orphans.size(), 1);
    QVERIFY(orphans.first().copy);
    QCOMPARE(orphans.first().copy->text, text);
    // The caption comes from the helper's caption callback.
    QCOMPARE(orphans.first().copy->caption, QStringLiteral("a.html"));
}

QTEST_GUILESS_MAIN(tst_TerminationSignals)
#include "tst_terminationsignals.moc"
