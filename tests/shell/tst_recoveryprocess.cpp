// The whole program as real processes: started, typed into, killed or
// signalled, and started again on the same recovery folder. Each start is the
// recovery driver (the real main window with scripted message boxes).
#include "recovery/recoverycopy.h"
#include "recovery/recoverystore.h"
#include "testfiles.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <vector>

namespace {

constexpr int ProcessTimeoutMs = 30000;
// Well past the keeper's pause after typing, with room for a busy machine.
constexpr int CopyTimeoutMs = 15000;

QString recoveryQuestion(int count) {
    return QStringLiteral("前回 Velmora が正しく終了しなかったため、保存されていない文書が %1 "
                          "件あります。復元しますか ?")
        .arg(count);
}

// What a driver printed up to its "ready": the message boxes it showed and
// its open documents then.
struct Batch {
    QStringList messages;
    QStringList captions;
    QList<bool> modified;
    QStringList texts;
};

class Driver {
public:
    explicit Driver(const QProcessEnvironment& environment) {
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~Driver() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(ProcessTimeoutMs);
        }
    }

    bool start(const QStringList& arguments) {
        m_process.start(QStringLiteral(RECOVERY_DRIVER), arguments);
        return m_process.waitForStarted(ProcessTimeoutMs);
    }

    // The next batch's output, through its "ready"; false when none came.
    bool read(Batch& batch) {
        batch = {};
        QByteArray line;
        while (nextLine(line)) {
            if (line == "ready")
                return true;
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            if (object.contains(QLatin1String("message"))) {
                batch.messages.append(object.value(QLatin1String("message")).toString());
            } else {
                batch.captions.append(object.value(QLatin1String("caption")).toString());
                batch.modified.append(object.value(QLatin1String("modified")).toBool());
                batch.texts.append(object.value(QLatin1String("text")).toString());
            }
        }
        return false;
    }

    // The text of the next message box shown, which may still be open.
    bool readMessage(QString& text) {
        QByteArray line;
        while (nextLine(line)) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            if (object.contains(QLatin1String("message"))) {
                text = object.value(QLatin1String("message")).toString();
                return true;
            }
        }
        return false;
    }

    // Runs further steps in the driver and reads their batch.
    bool send(const QStringList& steps, Batch& batch) {
        const QByteArray line =
            QJsonDocument(QJsonArray::fromStringList(steps)).toJson(QJsonDocument::Compact) + '\n';
        return m_process.write(line) == line.size() && read(batch);
    }

    bool signalAndWait(int signal) {
        return ::kill(pid_t(m_process.processId()), signal) == 0 &&
               m_process.waitForFinished(ProcessTimeoutMs);
    }
    bool waitForFinished() { return m_process.waitForFinished(ProcessTimeoutMs); }

    const QProcess& process() const { return m_process; }

private:
    bool nextLine(QByteArray& line) {
        const QDeadlineTimer deadline(ProcessTimeoutMs);
        while (!m_process.canReadLine()) {
            if (deadline.hasExpired() || !m_process.waitForReadyRead(int(deadline.remainingTime())))
                return false;
        }
        line = m_process.readLine().chopped(1);
        return true;
    }

    QProcess m_process;
};

// One case's own data and config folders, and the drivers it started.
class Case {
public:
    Case() {
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"),
                             m_dir.filePath(QStringLiteral("data")));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                             m_dir.filePath(QStringLiteral("config")));
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path()); // private, 0700
        // The recovery folder is asked of the program's own code, for this
        // data folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data"))));
        m_recoveryFolder = RecoveryStore::defaultBaseFolder();
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Starts a driver; it is killed at the end of the case if still running.
    Driver* start(const QStringList& arguments) {
        m_drivers.push_back(std::make_unique<Driver>(m_environment));
        Driver* driver = m_drivers.back().get();
        return driver->start(arguments) ? driver : nullptr;
    }

    // The recovery copies on disk, of every program.
    QStringList copies() const {
        QStringList found;
        QDirIterator it(m_recoveryFolder, {QStringLiteral("*.recovery")},
                        QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(it.next());
        found.sort();
        return found;
    }

    // The copies read back, by caption.
    QMap<QString, QString> copyTexts() const {
        QMap<QString, QString> texts;
        for (const QString& file : copies()) {
            const std::optional<RecoveryCopy> copy = parseRecoveryCopy(readAll(file));
            texts.insert(copy ? copy->caption : file, copy ? copy->text : QString());
        }
        return texts;
    }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    QString m_recoveryFolder;
    std::vector<std::unique_ptr<Driver>> m_drivers;
};

} // namespace

class tst_RecoveryProcess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void documentsComeBackAfterAKill_data();
    void documentsComeBackAfterAKill();
    void terminationSignalWritesTheCopies();
    void aSavedDocumentHasNoCopy();
    void twoRunningProgramsKeepTheirOwnCopies();
    void aSignalWhileTheQuestionIsOpenKeepsTheCopies();
};

void tst_RecoveryProcess::documentsComeBackAfterAKill_data() {
    QTest::addColumn<bool>("restore");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void tst_RecoveryProcess::documentsComeBackAfterAKill() {
    QFETCH(bool, restore);
    Case c;
    const QString page = c.path(QStringLiteral("page.html"));
    writeAll(page, "<P>\x82\xA0</P>\r\n"); // "あ" in CP932
    Batch batch;

    Driver* killed =
        c.start({page, QStringLiteral("--type"), QStringLiteral("1"), QStringLiteral("xい"),
                 QStringLiteral("--new"), QStringLiteral("--type"), QStringLiteral("2"),
                 QStringLiteral("untitled text")});
    QVERIFY(killed && killed->read(batch));
    QCOMPARE(batch.captions, (QStringList{"page.html", "無題:2"}));
    QTRY_COMPARE_WITH_TIMEOUT(c.copies().size(), 2, CopyTimeoutMs);
    QVERIFY(killed->signalAndWait(SIGKILL));
    QCOMPARE(killed->process().exitStatus(), QProcess::CrashExit);

    Driver* next = c.start(
        {QStringLiteral("--answer"), restore ? QStringLiteral("yes") : QStringLiteral("no")});
    QVERIFY(next && next->read(batch));
    QCOMPARE(batch.messages, QStringList{recoveryQuestion(2)});
    if (!restore) {
        QCOMPARE(batch.captions, QStringList{"無題:1"});
        QCOMPARE(batch.modified, QList<bool>{false});
        QCOMPARE(c.copies(), QStringList());
        Driver* third = c.start({QStringLiteral("--quit")});
        QVERIFY(third && third->read(batch));
        QCOMPARE(batch.messages, QStringList());
        QVERIFY(third->waitForFinished());
        return;
    }
    // The restored documents take the place of the untouched first page.
    QCOMPARE(batch.captions, (QStringList{"page.html", "無題:2"}));
    QCOMPARE(batch.modified, (QList<bool>{true, true}));
    QCOMPARE(batch.texts[0], QStringLiteral("<P>あ</P>\nxい"));
    QVERIFY2(batch.texts[1].endsWith(QStringLiteral("</HTML>\nuntitled text")),
             qPrintable(batch.texts[1]));

    // Save writes the original file in its own encoding and line ends, and
    // the saved document's copy goes.
    QVERIFY(next->send({QStringLiteral("--save"), QStringLiteral("1")}, batch));
    QCOMPARE(batch.modified, (QList<bool>{false, true}));
    QCOMPARE(readAll(page), QByteArray("<P>\x82\xA0</P>\r\nx\x82\xA2\r\n"));
    QCOMPARE(c.copyTexts().keys(), QStringList{"無題:2"});
}

void tst_RecoveryProcess::terminationSignalWritesTheCopies() {
    Case c;
    Batch batch;
    // Two modified documents and an untouched one; the signal comes long
    // before the keepers' pause has passed.
    Driver* program =
        c.start({QStringLiteral("--type"), QStringLiteral("1"), QStringLiteral("one"),
                 QStringLiteral("--new"), QStringLiteral("--type"), QStringLiteral("2"),
                 QStringLiteral("two"), QStringLiteral("--new")});
    QVERIFY(program && program->read(batch));
    QCOMPARE(batch.modified, (QList<bool>{true, true, false}));
    QVERIFY(program->signalAndWait(SIGTERM));
    QCOMPARE(program->process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program->process().exitCode(), 128 + SIGTERM);

    const QMap<QString, QString> texts = c.copyTexts();
    QCOMPARE(texts.keys(), (QStringList{"無題:1", "無題:2"}));
    QVERIFY2(texts.value(QStringLiteral("無題:1")).endsWith(QStringLiteral("\none")),
             qPrintable(texts.value(QStringLiteral("無題:1"))));
    QVERIFY2(texts.value(QStringLiteral("無題:2")).endsWith(QStringLiteral("\ntwo")),
             qPrintable(texts.value(QStringLiteral("無題:2"))));

    Driver* next = c.start({QStringLiteral("--answer"), QStringLiteral("no")});
    QVERIFY(next && next->read(batch));
    QCOMPARE(batch.messages, QStringList{recoveryQuestion(2)});
}

void tst_RecoveryProcess::aSavedDocumentHasNoCopy() {
    Case c;
    const QString page = c.path(QStringLiteral("page.html"));
    writeAll(page, "<P>a</P>\r\n");
    Batch batch;
    // The page is saved before its pause is over; the untitled page typed
    // into after it writes its copy after its own pause, by which time the
    // page's pending copy would have been written too.
    Driver* program =
        c.start({page, QStringLiteral("--type"), QStringLiteral("1"), QStringLiteral("x"),
                 QStringLiteral("--save"), QStringLiteral("1"), QStringLiteral("--new"),
                 QStringLiteral("--type"), QStringLiteral("2"), QStringLiteral("y")});
    QVERIFY(program && program->read(batch));
    QCOMPARE(batch.modified, (QList<bool>{false, true}));
    QTRY_VERIFY_WITH_TIMEOUT(!c.copies().isEmpty(), CopyTimeoutMs);
    QCOMPARE(c.copyTexts().keys(), QStringList{"無題:2"});
    const QStringList untitledCopy = c.copies();

    // A copy that is on disk goes with the save.
    QVERIFY(
        program->send({QStringLiteral("--type"), QStringLiteral("1"), QStringLiteral("z")}, batch));
    QTRY_COMPARE_WITH_TIMEOUT(c.copies().size(), 2, CopyTimeoutMs);
    QVERIFY(program->send({QStringLiteral("--save"), QStringLiteral("1")}, batch));
    QCOMPARE(batch.modified, (QList<bool>{false, true}));
    QCOMPARE(c.copies(), untitledCopy);
}

void tst_RecoveryProcess::twoRunningProgramsKeepTheirOwnCopies() {
    Case c;
    Batch batch;
    Driver* first =
        c.start({QStringLiteral("--type"), QStringLiteral("1"), QStringLiteral("mine")});
    QVERIFY(first && first->read(batch));
    QTRY_COMPARE_WITH_TIMEOUT(c.copies().size(), 1, CopyTimeoutMs);
    const QStringList firstCopy = c.copies();

    // A second program neither offers nor removes the running one's copy,
    // and its normal end leaves it too.
    Driver* second = c.start({QStringLiteral("--quit")});
    QVERIFY(second && second->read(batch));
    QCOMPARE(batch.messages, QStringList());
    QVERIFY(second->waitForFinished());
    QCOMPARE(second->process().exitCode(), 0);
    QCOMPARE(c.copies(), firstCopy);

    // Once the first program is gone, its copy is offered.
    QVERIFY(first->signalAndWait(SIGKILL));
    Driver* third = c.start({QStringLiteral("--answer"), QStringLiteral("yes")});
    QVERIFY(third && third->read(batch));
    QCOMPARE(batch.messages, QStringList{recoveryQuestion(1)});
    QCOMPARE(batch.captions, QStringList{"無題:1"});
    QCOMPARE(batch.modified, QList<bool>{true});
    QVERIFY2(batch.texts[0].endsWith(QStringLiteral("\nmine")), qPrintable(batch.texts[0]));
}

void tst_RecoveryProcess::aSignalWhileTheQuestionIsOpenKeepsTheCopies() {
    Case c;
    Batch batch;
    Driver* killed =
        c.start({QStringLiteral("--type"), QStringLiteral("1"), QStringLiteral("mine")});
    QVERIFY(killed && killed->read(batch));
    QTRY_COMPARE_WITH_TIMEOUT(c.copies().size(), 1, CopyTimeoutMs);
    QVERIFY(killed->signalAndWait(SIGKILL));

    // The question is on screen and nobody answers it when the session ends.
    Driver* asking = c.start({QStringLiteral("--answer"), QStringLiteral("wait")});
    QString question;
    QVERIFY(asking && asking->readMessage(question));
    QCOMPARE(question, recoveryQuestion(1));
    QVERIFY(asking->signalAndWait(SIGTERM));
    QCOMPARE(asking->process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(asking->process().exitCode(), 128 + SIGTERM);

    // No answer is no "いいえ": the copy is offered again.
    Driver* next = c.start({QStringLiteral("--answer"), QStringLiteral("no")});
    QVERIFY(next && next->read(batch));
    QCOMPARE(batch.messages, QStringList{recoveryQuestion(1)});
}

QTEST_GUILESS_MAIN(tst_RecoveryProcess)
#include "tst_recoveryprocess.moc"
