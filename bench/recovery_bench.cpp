// Writing the recovery copy of the largest page the editor opens (65000
// bytes of CP932 Japanese) against the same for a one-line page: the whole
// write a keeper does while the user types (the text from the page
// document, the copy's bytes, an atomic write into the private folder), and
// the bytes alone. The page document makes its copy of the text once per
// revision, for every reader: the first write here makes it, as the first
// reader after an edit does, and the writes measured share it. A bare QFile writing the same bytes
// is the reference. recovery.sh turns the figures into ratios; the write must stay well under one
// frame (16 ms), since it runs on the thread that takes the typing.
#include "benchpage.h"
#include "editreportinglayout.h"
#include "html/pagedocument.h"
#include "recovery/recoverykeeper.h"
#include "recovery/recoverystore.h"

#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

class RecoveryBench : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writeCopy_data() { pages(); }
    void writeCopy();
    void serialize_data() { pages(); }
    void serialize();
    void plainFileWrite_data() { pages(); }
    void plainFileWrite();

private:
    void pages();
    QTemporaryDir m_dir;
};

void RecoveryBench::pages() {
    QTest::addColumn<QString>("text");
    QTest::newRow("one-line") << BenchPage::Line;
    QTest::newRow("65000") << BenchPage::page(65000);
}

void RecoveryBench::writeCopy() {
    QFETCH(QString, text);
    RecoveryStore store(m_dir.filePath(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(store.isValid());
    QTextDocument document;
    reportEdits(&document);
    PageDocument* page = PageDocument::of(&document);
    document.setPlainText(text);
    document.setModified(true);
    RecoveryKeeper keeper(
        store, store.newId(), page, [] { return QStringLiteral("index.html"); }, nullptr);
    QVERIFY(keeper.writeNow());
    QBENCHMARK {
        keeper.writeNow();
    }
    store.clear();
}

void RecoveryBench::serialize() {
    QFETCH(QString, text);
    const RecoveryCopy copy{QStringLiteral("index.html"), {}, {}, text};
    QBENCHMARK {
        serializeRecoveryCopy(copy);
    }
}

// The reference: the same bytes written over a file with a bare QFile, the
// least any write to disk costs here.
void RecoveryBench::plainFileWrite() {
    QFETCH(QString, text);
    const QByteArray bytes = serializeRecoveryCopy({QStringLiteral("index.html"), {}, {}, text});
    const QString path = m_dir.filePath(QStringLiteral("plain-") + QTest::currentDataTag());
    QBENCHMARK {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
}

QTEST_GUILESS_MAIN(RecoveryBench)
#include "recovery_bench.moc"
