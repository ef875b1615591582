/*
 * Tests when RecoveryKeeper writes, skips and removes a document's copy, using a real
 * RecoveryStore in a temporary folder. init makes a fresh store and a document with reportEdits,
 * with its PageDocument file set to /p/a.html in ISO-2022-JP with CR line ends. The document holds
 * "<HTML>", is unmodified, and has a new id ready. Each test builds a keeper through keeper(),
 * passing the document last, edits with type(), and reads the store's file for that id back with
 * copyOnDisk. Intervals go in as {pause, longest} in milliseconds.
 */
#include "editreportinglayout.h"
#include "html/pagedocument.h"
#include "recovery/recoverykeeper.h"
#include "recovery/recoverystore.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// Not the default format, so the copy's encoding and line end can only have come from the page's
// file.
const TextFormat Iso2022{TextEncoding::Iso2022Jp, false, LineEnd::Cr, nullptr};

// Inserts at the end through a QTextCursor, so each call is an undoable edit.
// unmodifiedRemovesCopy depends on this for undo.
void type(QTextDocument& document, const QString& text) {
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

} // namespace

class tst_RecoveryKeeper : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void writesAfterPause();
    void steadyTypingStillWrites();
    void pauseRestartsLongestDoesNot();
    void unmodifiedRemovesCopy_data();
    void unmodifiedRemovesCopy();
    void discardAndDestruction();

private:
    std::optional<RecoveryCopy> copyOnDisk() const;
    RecoveryKeeper* keeper(RecoveryIntervals intervals);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecoveryStore> m_store;
    std::unique_ptr<QTextDocument> m_document;
    // Filled in by init from PageDocument::of on the test document.
    PageDocument* m_page = nullptr;
    QString m_id;
    // Read by the caption callback at the moment of each write, so changing it between writes
    // shows in the next copy.
    QString m_caption = QStringLiteral("無題:1");
};

void tst_RecoveryKeeper::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<RecoveryStore>(m_dir->path());
    QVERIFY(m_store->isValid());
    m_document = std::make_unique<QTextDocument>();
    reportEdits(m_document.get());
    m_page = PageDocument::of(m_document.get());
    m_page->setFile({QStringLiteral("/p/a.html"), Iso2022, {}, false});
    m_document->setPlainText(QStringLiteral("<HTML>"));
    // Cleared after setPlainText, so the keeper starts with a saved document and the first call to
    // type() makes it modified.
    m_document->setModified(false);
    m_id = m_store->newId();
}

// The document goes first, taking along the keeper created with it, before the store and folder it
// writes into.
void tst_RecoveryKeeper::cleanup() {
    m_document.reset();
    m_store.reset();
    m_dir.reset();
}

// The file is <sessionFolder>/<id>.recovery. A missing file and an unparseable one both give
// nullopt.
std::optional<RecoveryCopy> tst_RecoveryKeeper::copyOnDisk() const {
    QFile file(m_store->sessionFolder() + u'/' + m_id + QStringLiteral(".recovery"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseRecoveryCopy(file.readAll());
}

RecoveryKeeper* tst_RecoveryKeeper::keeper(RecoveryIntervals intervals) {
    // The lambda reads m_caption through this, so the value used is the one current at each write,
    // not at creation.
    return new RecoveryKeeper(
        *m_store, m_id, m_page, [this] { return m_caption; }, m_document.get(), intervals);
}

void tst_RecoveryKeeper::writesAfterPause() {
    // A 50 ms pause and a 60 s longest interval: here the write comes from the pause after typing.
    RecoveryKeeper* k = keeper({50, 60000});
    QSignalSpy written(k, &RecoveryKeeper::written);
    type(*m_document, QStringLiteral("\n日本語\u00A0です"));
    QVERIFY(!copyOnDisk()); // not on every keystroke
    QVERIFY(written.wait(5000));
    const auto copy = copyOnDisk();
    QVERIFY(copy);
    QCOMPARE(copy->caption, QStringLiteral("無題:1"));
    QCOMPARE(copy->path, QStringLiteral("/p/a.html"));
    QCOMPARE(copy->format.encoding, TextEncoding::Iso2022Jp);
    QCOMPARE(copy->format.lineEnd, LineEnd::Cr);
    // "\n" line ends and the no-break space, as the text box holds them.
    QCOMPARE(copy->text, QStringLiteral("<HTML>\n日本語\u00A0です"));

    // The caption is asked again at each write.
    m_caption = QStringLiteral("a.html");
    type(*m_document, QStringLiteral("!"));
    QVERIFY(written.wait(5000));
    QCOMPARE(copyOnDisk()->caption, QStringLiteral("a.html"));
    QCOMPARE(copyOnDisk()->text, QStringLiteral("<HTML>\n日本語\u00A0です!"));
}

void tst_RecoveryKeeper::steadyTypingStillWrites() {
    // Typing never pauses long enough; the longest interval writes anyway.
    RecoveryKeeper* k = keeper({60000, 100});
    QSignalSpy written(k, &RecoveryKeeper::written);
    QElapsedTimer typing;
    typing.start();
    while (written.isEmpty() && typing.elapsed() < 10000) {
        type(*m_document, QStringLiteral("a"));
        QTest::qWait(10);
    }
    QCOMPARE(written.size(), 1);
    QVERIFY(copyOnDisk());
}

void tst_RecoveryKeeper::pauseRestartsLongestDoesNot() {
    // Default intervals; the timers are found by their object names among the document's children.
    keeper({});
    auto* pause = m_document->findChild<QTimer*>(QStringLiteral("pauseTimer"));
    auto* longest = m_document->findChild<QTimer*>(QStringLiteral("longestTimer"));
    QVERIFY(pause && longest);
    QCOMPARE(pause->interval(), 2000);
    QCOMPARE(longest->interval(), 30000);
    QVERIFY(!pause->isActive() && !longest->isActive());

    type(*m_document, QStringLiteral("a"));
    QVERIFY(pause->isActive() && longest->isActive());
    const int longestAtStart = longest->remainingTime();
    QTest::qWait(300);
    // Compared with the time left just before, not with a fixed figure: a
    // busy machine may take long between two statements.
    const int pauseBefore = pause->remainingTime();
    type(*m_document, QStringLiteral("b"));
    QVERIFY2(
        pause->remainingTime() > pauseBefore,
        qPrintable(QStringLiteral("%1 after %2").arg(pause->remainingTime()).arg(pauseBefore)));
    // The longest timer keeps running through typing. After the 300 ms wait, a start of 30000 must
    // be below 29800, which leaves 100 ms of slack.
    QVERIFY2(longest->remainingTime() < longestAtStart - 200,
             qPrintable(QString::number(longest->remainingTime())));
}

void tst_RecoveryKeeper::unmodifiedRemovesCopy_data() {
    QTest::addColumn<bool>("undo"); // back to the saved text, or a save
    QTest::newRow("saved") << false;
    QTest::newRow("undone to the saved text") << true;
}

void tst_RecoveryKeeper::unmodifiedRemovesCopy() {
    QFETCH(bool, undo);
    // Short intervals, so a pending write would land well within the 300 ms wait below.
    RecoveryKeeper* k = keeper({50, 100});
    QSignalSpy written(k, &RecoveryKeeper::written);
    type(*m_document, QStringLiteral("x"));
    QVERIFY(written.wait(5000));
    QVERIFY(copyOnDisk());
    type(*m_document, QStringLiteral("y")); // a write pending
    if (undo) {
        // Two undos remove "y" and then "x", which returns to the text saved in init.
        m_document->undo();
        m_document->undo();
    } else {
        m_document->setModified(false);
    }
    QVERIFY(!m_document->isModified());
    // The copy is gone at once, without waiting for a timer. After the wait, the pending write for
    // "y" must not have brought it back, so only the first write counted.
    QVERIFY(!copyOnDisk());
    QTest::qWait(300);
    QVERIFY(!copyOnDisk());
    QCOMPARE(written.size(), 1);
}

void tst_RecoveryKeeper::discardAndDestruction() {
    // Intervals too long to fire during the test, so only writeNow writes.
    RecoveryKeeper* k = keeper({60000, 60000});
    type(*m_document, QStringLiteral("x"));
    QVERIFY(k->writeNow());
    QVERIFY(copyOnDisk());
    k->discard();
    QVERIFY(!copyOnDisk());

    // A crash or a signal: the keeper goes, the copy stays.
    QVERIFY(k->writeNow());
    delete k;
    QCOMPARE(copyOnDisk()->text, QStringLiteral("<HTML>x"));
}

QTEST_GUILESS_MAIN(tst_RecoveryKeeper)
#include "tst_recoverykeeper.moc"
