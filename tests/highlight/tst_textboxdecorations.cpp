#include "highlight/htmlhighlighter.h"
#include "highlight/linenumberarea.h"
#include "highlight/linerepaintlayout.h"
#include "highlight/textboxdecorations.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QtTest>

namespace {

// A text box that lends its viewport margin, as the document's text box does.
class GutterTextBox : public QPlainTextEdit, public GutterHost {
public:
    GutterTextBox() {
        setLineWrapMode(NoWrap);
        resize(500, 300);
    }
    void setGutterWidth(int width) override { setViewportMargins(width, 0, 0, 0); }
};

QString page(int lines) {
    QStringList text;
    for (int i = 1; i <= lines; ++i)
        text << QStringLiteral("<TD class=\"c%1\" width=50>%1 行目 &amp; 本文</TD>").arg(i);
    return text.join(u'\n');
}

int formatCount(const QTextDocument& document) {
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        count += int(block.layout()->formats().size());
    return count;
}

// Collects the areas the viewport paints.
class PaintRecorder : public QObject {
public:
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

} // namespace

class tst_TextBoxDecorations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void coloursAndLineNumbersSwitchApart();
    void followsBackground();
    void jumpsToMatchingTag();
    void typingRepaintsTheLineAlone_data();
    void typingRepaintsTheLineAlone();
    void recolouredLinesBelowRepainted();
    void joinedLinesRepaintTheLinesBelow();
};

// The colours and the line numbers are decorations of their own, which the
// program switches from its view options (tst_frmMDI follows the options
// through every window).
void tst_TextBoxDecorations::coloursAndLineNumbersSwitchApart() {
    GutterTextBox text;
    auto* decorations = new TextBoxDecorations(&text, text);
    text.setPlainText(page(20));
    text.show();
    QVERIFY(QTest::qWaitForWindowExposed(&text));
    QVERIFY(formatCount(*text.document()) > 0);
    QVERIFY(decorations->lineNumbers()->isVisible());
    const int left = text.contentsRect().left();
    QCOMPARE(text.viewport()->geometry().left(), left + decorations->lineNumbers()->width());

    decorations->highlighter()->setEnabled(false);
    QCOMPARE(formatCount(*text.document()), 0);
    QVERIFY(decorations->lineNumbers()->isVisible());
    decorations->lineNumberSwitch()->setEnabled(false);
    QVERIFY(!decorations->lineNumbers()->isVisible());
    QCOMPARE(text.viewport()->geometry().left(), left);

    // Typed while they are off: nothing coloured, no room taken.
    QTest::keyClicks(&text, QStringLiteral("<B>x</B>"));
    QCOMPARE(formatCount(*text.document()), 0);
    QCOMPARE(text.viewport()->geometry().left(), left);

    decorations->highlighter()->setEnabled(true);
    decorations->lineNumberSwitch()->setEnabled(true);
    QVERIFY(formatCount(*text.document()) > 0);
    QVERIFY(decorations->lineNumbers()->isVisible());
    QCOMPARE(text.viewport()->geometry().left(), left + decorations->lineNumbers()->width());
}

void tst_TextBoxDecorations::followsBackground() {
    GutterTextBox text;
    auto* decorations = new TextBoxDecorations(&text, text);
    text.setPlainText(page(3));
    QCOMPARE(decorations->highlighter()->background(), text.palette().color(QPalette::Base));

    // The editor colours change (the preferences' background): so do ours.
    QPalette palette = text.palette();
    palette.setColor(QPalette::Base, QColor(0x000080));
    text.setPalette(palette);
    QCOMPARE(decorations->highlighter()->background(), QColor(0x000080));
    const QColor tag = decorations->highlighter()->format(HtmlToken::TagName).foreground().color();
    QVERIFY(contrastRatio(tag, QColor(0x000080)) >= 3.0);
    const auto ranges = text.document()->firstBlock().layout()->formats();
    QVERIFY(!ranges.isEmpty());
    QCOMPARE(ranges.first().format.foreground().color(), tag);
}

void tst_TextBoxDecorations::jumpsToMatchingTag() {
    GutterTextBox text;
    auto* decorations = new TextBoxDecorations(&text, text);
    text.setPlainText(QStringLiteral("<UL>\n<LI>一</LI>\n</UL>"));
    QVERIFY(decorations->jumpToMatchingTag()); // the caret stands before <UL>
    QCOMPARE(text.textCursor().position(), int(text.toPlainText().indexOf(u"</UL>")));
    QVERIFY(decorations->jumpToMatchingTag());
    QCOMPARE(text.textCursor().position(), 0);
}

void tst_TextBoxDecorations::typingRepaintsTheLineAlone_data() {
    QTest::addColumn<bool>("marksAtTop");
    QTest::newRow("no marks") << false;
    // Problems found at the same place, as a page checker finds several at
    // the very top of a page.
    QTest::newRow("marks sharing a start at the top") << true;
}

void tst_TextBoxDecorations::typingRepaintsTheLineAlone() {
    QFETCH(bool, marksAtTop);
    GutterTextBox text;
    auto* decorations = new TextBoxDecorations(&text, text);
    text.setPlainText(page(40));
    if (marksAtTop) {
        const auto mark = [&](int end, QColor colour) {
            QTextEdit::ExtraSelection selection{QTextCursor(text.document()), {}};
            selection.cursor.setPosition(end, QTextCursor::KeepAnchor);
            selection.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            selection.format.setUnderlineColor(colour);
            return selection;
        };
        decorations->setExtraMarks({mark(3, Qt::red), mark(10, Qt::blue), mark(3, Qt::green)});
    }
    text.show();
    QVERIFY(QTest::qWaitForWindowExposed(&text));
    QTextCursor cursor(text.document()->findBlockByNumber(5));
    cursor.movePosition(QTextCursor::NextWord); // into the attribute, early in the line
    text.setTextCursor(cursor);
    QCoreApplication::processEvents();

    PaintRecorder recorder;
    text.viewport()->installEventFilter(&recorder);
    QTest::keyClicks(&text, QStringLiteral("x y"));
    QCoreApplication::processEvents();
    const QRect line = text.cursorRect();
    QVERIFY(!recorder.painted.isEmpty());
    QVERIFY2(recorder.painted.boundingRect().height() <= 2 * line.height(),
             qPrintable(QStringLiteral("painted %1 px high for a line of %2")
                            .arg(recorder.painted.boundingRect().height())
                            .arg(line.height())));
    // And the line took its new colours: "y" is an attribute name of its own.
    const QTextBlock block = cursor.block();
    const int y = text.textCursor().positionInBlock() - 1;
    bool coloured = false;
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        coloured = coloured || (range.start <= y && y < range.start + range.length);
    QVERIFY(coloured);
}

void tst_TextBoxDecorations::recolouredLinesBelowRepainted() {
    GutterTextBox text;
    new TextBoxDecorations(&text, text);
    text.setPlainText(page(40));
    text.show();
    QVERIFY(QTest::qWaitForWindowExposed(&text));
    text.setTextCursor(QTextCursor(text.document()->findBlockByNumber(5)));
    QCoreApplication::processEvents();

    // Opening a comment turns every line below into comment: all repainted.
    PaintRecorder recorder;
    text.viewport()->installEventFilter(&recorder);
    QTest::keyClicks(&text, QStringLiteral("<!--"));
    QCoreApplication::processEvents();
    QVERIFY(recorder.painted.boundingRect().bottom() >= text.viewport()->height() - 1);
}

// Two lines joined by a Backspace at a line's start, the joined line
// coloured anew (plain text taking an end tag) without changing height:
// every line below moves up and is repainted, though the change now lies
// within one line.
void tst_TextBoxDecorations::joinedLinesRepaintTheLinesBelow() {
    GutterTextBox text;
    new TextBoxDecorations(&text, text);
    text.setPlainText(QStringLiteral("<BODY>\nabc\n</p>\n<P>x</P>\n</BODY>"));
    text.show();
    QVERIFY(QTest::qWaitForWindowExposed(&text));
    text.setTextCursor(QTextCursor(text.document()->findBlockByNumber(2)));
    QCoreApplication::processEvents();

    PaintRecorder recorder;
    text.viewport()->installEventFilter(&recorder);
    QTest::keyClick(&text, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    QCOMPARE(text.blockCount(), 4);
    QVERIFY(recorder.painted.boundingRect().bottom() >= text.viewport()->height() - 1);
}

QTEST_MAIN(tst_TextBoxDecorations)
#include "tst_textboxdecorations.moc"
