#include "highlight/highlightcolors.h"
#include "highlight/tagmatchmarker.h"

#include <QPlainTextEdit>
#include <QtTest>

class tst_TagMatchMarker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void marksFollowCaretAndEdits();
    void jumpToPartner_data();
    void jumpToPartner();
};

namespace {

// The marks once the text box has settled: after an edit they follow at the
// next turn of the event loop.
QStringList markedTexts(const QPlainTextEdit& text) {
    QCoreApplication::processEvents();
    QStringList marked;
    for (const QTextEdit::ExtraSelection& mark : text.extraSelections())
        marked << mark.cursor.selectedText();
    return marked;
}

void placeCaret(QPlainTextEdit& text, int position) {
    QTextCursor cursor = text.textCursor();
    cursor.setPosition(position);
    text.setTextCursor(cursor);
}

} // namespace

void tst_TagMatchMarker::marksFollowCaretAndEdits() {
    QPlainTextEdit text;
    QPalette palette = text.palette();
    palette.setColor(QPalette::Base, QColor(0x000080));
    text.setPalette(palette);
    new TagMatchMarker(&text);
    text.setPlainText(QStringLiteral("<UL>\n<LI>一つ</LI>\n</ul>"));

    placeCaret(text, 2);
    QCOMPARE(markedTexts(text), (QStringList{"<UL>", "</ul>"}));
    const QColor mark = text.extraSelections().first().format.background().color();
    QCOMPARE(mark, markBackgroundFor(QColor(0x000080)));

    placeCaret(text, int(text.toPlainText().indexOf(u"</LI>")) + 1);
    QCOMPARE(markedTexts(text), (QStringList{"</LI>", "<LI>"}));

    // In text, no marks.
    placeCaret(text, int(text.toPlainText().indexOf(u"一つ")) + 1);
    QCOMPARE(markedTexts(text), QStringList());

    // Typing a tag by hand: once its ">" is in, it is matched at once.
    text.moveCursor(QTextCursor::End);
    QTest::keyClick(&text, Qt::Key_Return);
    QTest::keyClicks(&text, QStringLiteral("<p>x</p"));
    QCOMPARE(markedTexts(text), QStringList());
    QTest::keyClicks(&text, QStringLiteral(">"));
    QCOMPARE(markedTexts(text), (QStringList{"</p>", "<p>"}));

    // An edit elsewhere that comments the partner out leaves the tag alone.
    placeCaret(text, int(text.toPlainText().indexOf(u"\n<p>")) + 1);
    QTest::keyClicks(&text, QStringLiteral("<!--"));
    text.moveCursor(QTextCursor::End);
    QCOMPARE(markedTexts(text), QStringList());
    text.undo();
    text.moveCursor(QTextCursor::End);
    QCOMPARE(markedTexts(text), (QStringList{"</p>", "<p>"}));
}

void tst_TagMatchMarker::jumpToPartner_data() {
    QTest::addColumn<QString>("page"); // "|" marks the caret
    QTest::addColumn<int>("caret");    // after the jump
    QTest::newRow("start tag to end tag") << "<TABLE|><TR><TD>x</TD></TR></TABLE>" << 26;
    QTest::newRow("end tag back") << "<TABLE><TR><TD>x</TD></TR></TABLE|>" << 0;
    QTest::newRow("void: caret stays") << "<IMG SRC=a.gif|>" << 14;
    QTest::newRow("unclosed: caret stays") << "<P|>text" << 2;
}

void tst_TagMatchMarker::jumpToPartner() {
    QFETCH(QString, page);
    QFETCH(int, caret);
    QPlainTextEdit text;
    auto* marker = new TagMatchMarker(&text);
    const int start = int(page.indexOf(u'|'));
    text.setPlainText(QString(page).remove(start, 1));
    placeCaret(text, start);
    text.textCursor();
    QCOMPARE(marker->jumpToPartner(), caret != start);
    QCOMPARE(text.textCursor().position(), caret);
    QVERIFY(!text.textCursor().hasSelection());
}

QTEST_MAIN(tst_TagMatchMarker)
#include "tst_tagmatchmarker.moc"
