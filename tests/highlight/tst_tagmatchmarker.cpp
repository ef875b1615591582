#include "highlight/highlightcolors.h"
#include "highlight/htmlhighlighter.h"
#include "highlight/tagmatchmarker.h"
#include "highlight/widespacemarks.h"

#include <QPlainTextEdit>
#include <QtTest>

class tst_TagMatchMarker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void marksFollowCaretAndEdits_data();
    void marksFollowCaretAndEdits();
    void marksDrawnUnderTheTextOfAHost();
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

// With colouring, an edit in text is answered from the lines' states; the
// marks must be the same as from scanning the page.
void tst_TagMatchMarker::marksFollowCaretAndEdits_data() {
    QTest::addColumn<bool>("coloured");
    QTest::newRow("page scanned") << false;
    QTest::newRow("line states") << true;
}

void tst_TagMatchMarker::marksFollowCaretAndEdits() {
    QFETCH(bool, coloured);
    QPlainTextEdit text;
    QPalette palette = text.palette();
    palette.setColor(QPalette::Base, QColor(0x000080));
    text.setPalette(palette);
    auto* marker = new TagMatchMarker(&text);
    if (coloured)
        new HtmlHighlighter(text.document());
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

namespace {

// A text box that lets the marks be drawn under its text, as the document's
// does.
class HostTextBox : public QPlainTextEdit, public OverlayHost {
public:
    void setOverlay(Overlay) override {}
    void setUnderlay(Overlay underlay) override { m_underlay = std::move(underlay); }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (m_underlay)
            m_underlay(event->rect(), firstVisibleBlock(), contentOffset());
        QPlainTextEdit::paintEvent(event);
    }

private:
    Overlay m_underlay;
};

} // namespace

// On such a text box the marks are no selections: the tint is painted under
// both tags, follows the caret, and leaves the text box's selections to
// others.
void tst_TagMatchMarker::marksDrawnUnderTheTextOfAHost() {
    HostTextBox text;
    auto* marker = new TagMatchMarker(&text);
    QVERIFY(marker->drawsUnderText());
    text.setPlainText(QStringLiteral("<UL>\n<LI>一つ</LI>\n</UL>"));
    text.resize(300, 200);
    text.show();
    QVERIFY(QTest::qWaitForWindowExposed(&text));
    const QColor tint = markBackgroundFor(text.palette().color(QPalette::Base));
    // Just inside the "<" of a tag, where no glyph reaches the line's top.
    const auto tinted = [&](int position) {
        QTextCursor at(text.document());
        at.setPosition(position);
        const QRect place = text.cursorRect(at);
        const QImage image = text.viewport()->grab().toImage();
        return image.pixelColor(place.left() + 1, place.top()) == tint;
    };
    const int endTag = int(text.toPlainText().indexOf(u"</UL>"));

    placeCaret(text, 2);
    QCoreApplication::processEvents();
    QVERIFY(text.extraSelections().isEmpty());
    QVERIFY(tinted(0));
    QVERIFY(tinted(endTag));

    placeCaret(text, int(text.toPlainText().indexOf(u"一つ")) + 1);
    QCoreApplication::processEvents();
    QVERIFY(!tinted(0));
    QVERIFY(!tinted(endTag));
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
