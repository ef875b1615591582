#include "html/htmlscanner.h"
#include "html/pagedocument.h"

#include <QAbstractTextDocumentLayout>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

class tst_PageDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineStatesFollowRandomEdits();
    void treeFollowsRandomEdits();
    void rescannedLinesReachAsFarAsTheStateChanges_data();
    void rescannedLinesReachAsFarAsTheStateChanges();
    void revisedOnceAfterABurstOfEdits();
    void oneCopyOfTheTextPerRevision();
    void textAsTyped_data();
    void textAsTyped();
};

namespace {

struct NoSink {
    void token(HtmlToken, int, int) {}
    void tag(const HtmlTag&) {}
};

// The state every line of the document ends in, scanned afresh.
QList<int> freshStates(const QTextDocument& document) {
    QList<int> states;
    int state = HtmlScanner::TextState;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        HtmlScanner scanner;
        NoSink none;
        state = scanner.scan(block.text(), 0, state, none);
        states << state;
    }
    return states;
}

QList<int> keptStates(const QTextDocument& document) {
    QList<int> states;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        states << block.userState();
    return states;
}

struct Page {
    explicit Page(const QString& text = {}) {
        document.documentLayout(); // without a layout, no change is reported
        page = PageDocument::of(&document);
        document.setPlainText(text);
    }
    QTextDocument document;
    PageDocument* page = nullptr;
};

} // namespace

// Nothing colours this page: the states are kept all the same, and after
// any edit they are those of a fresh scan.
void tst_PageDocument::lineStatesFollowRandomEdits() {
    Page page(QStringLiteral("<p>a</p>\n<script>\nif (a<b) {}\n</script>\n"));
    const QStringList pieces = {"<!--",    "-->",      "<a href=\"", "\"",       ">",         "\n",
                                "<",       "</p>",     "text",       "<script>", "</script>", "'",
                                "<style>", "</style>", "=",          "\n\n",     "日本"};
    QRandomGenerator random(32);
    for (int round = 0; round < 400; ++round) {
        QTextCursor edit(&page.document);
        const int size = page.document.characterCount() - 1;
        edit.setPosition(random.bounded(size + 1));
        if (random.bounded(3) == 0 && size > 0) {
            edit.setPosition(qMin(size, edit.position() + random.bounded(1, 12)),
                             QTextCursor::KeepAnchor);
            edit.removeSelectedText();
        } else {
            edit.insertText(pieces[random.bounded(int(pieces.size()))]);
        }
        QCOMPARE(keptStates(page.document), freshStates(page.document));
    }
}

// The tree asked for after any edit, undo included, is the tree of the text
// as it is then, never one kept from before.
void tst_PageDocument::treeFollowsRandomEdits() {
    Page page(QStringLiteral("<ul><li>a<li>b</ul>\n<table><tr><td>x</table>"));
    const QStringList pieces = {"<p>", "</p>", "<li>", "</ul>", "<!--", "-->", "<td>", "x", "\n"};
    QRandomGenerator random(33);
    for (int round = 0; round < 150; ++round) {
        QTextCursor edit(&page.document);
        edit.setPosition(random.bounded(page.document.characterCount()));
        if (random.bounded(5) == 0)
            page.document.undo();
        else
            edit.insertText(pieces[random.bounded(int(pieces.size()))]);
        if (random.bounded(2) == 0)
            continue; // several edits before the next ask
        QVERIFY(!page.page->isTreeCurrent());
        const HtmlTree fresh = HtmlTree::build(page.document.toPlainText());
        QVERIFY(page.page->tree().nodes() == fresh.nodes());
        QVERIFY(page.page->isTreeCurrent());
    }
}

void tst_PageDocument::rescannedLinesReachAsFarAsTheStateChanges_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("firstBlock");
    QTest::addColumn<int>("lastBlock");
    const QString page = QStringLiteral("<p>\none\ntwo\nthree\n</p>");
    QTest::newRow("a letter in text") << page << 5 << "x" << 1 << 1;
    QTest::newRow("a comment opened") << page << 4 << "<!--" << 1 << 4;
    // A new line has no state before: the line after it is read as well.
    QTest::newRow("a line split") << page << 5 << "\n" << 1 << 3;
}

void tst_PageDocument::rescannedLinesReachAsFarAsTheStateChanges() {
    QFETCH(QString, text);
    QFETCH(int, at);
    QFETCH(QString, inserted);
    QFETCH(int, firstBlock);
    QFETCH(int, lastBlock);
    Page page(text);
    QSignalSpy rescanned(page.page, &PageDocument::linesRescanned);
    QTextCursor edit(&page.document);
    edit.setPosition(at);
    edit.insertText(inserted);
    QCOMPARE(rescanned.size(), 1);
    QCOMPARE(rescanned.first().at(0).toInt(), firstBlock);
    QCOMPARE(rescanned.first().at(1).toInt(), lastBlock);
}

void tst_PageDocument::revisedOnceAfterABurstOfEdits() {
    Page page;
    QSignalSpy revised(page.page, &PageDocument::revised);
    QTextCursor edit(&page.document);
    for (const char* key : {"<", "p", ">", "x"})
        edit.insertText(QString::fromLatin1(key));
    QCOMPARE(revised.size(), 0);
    QVERIFY(revised.wait(1000));
    QTest::qWait(2 * PageDocument::RevisedPauseMs);
    QCOMPARE(revised.size(), 1);
}

// Every feature reading the page after a pause shares one copy; an edit
// (an undo too) makes the next one.
void tst_PageDocument::oneCopyOfTheTextPerRevision() {
    Page page(QStringLiteral("<p>a"));
    const QString first = page.page->text();
    QCOMPARE(first, QStringLiteral("<p>a"));
    QVERIFY(page.page->text().isSharedWith(first));
    QTextCursor(&page.document).insertText(QStringLiteral("x"));
    QCOMPARE(page.page->text(), QStringLiteral("x<p>a"));
    page.document.undo();
    QCOMPARE(page.page->text(), QStringLiteral("<p>a"));
}

void tst_PageDocument::textAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::newRow("lines") << u"<p>\na"_qs << u"<p>\na"_qs;
    // A save or a recovery copy made from the text keeps the difference.
    QTest::newRow("no-break space") << u"a\u00A0b&nbsp;"_qs << u"a\u00A0b&nbsp;"_qs;
    QTest::newRow("line separator") << u"a\u2028b"_qs << u"a\nb"_qs;
}

void tst_PageDocument::textAsTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    Page page;
    QTextCursor(&page.document).insertText(typed);
    QCOMPARE(page.page->text(), text);
}

QTEST_MAIN(tst_PageDocument)
#include "tst_pagedocument.moc"
