/*
 * Drives InsertMarkup and the InsertStyle, InsertList and InsertHeading helpers against a live
 * QPlainTextEdit. Each case checks the edited text, where the caret ends, that one undo restores
 * the text, that the clipboard is left alone, and that focus moves to the text box. A selection is
 * set with the local select helper before each call, and the insertion acts on that current
 * cursor. The large-selection case runs a page of nearly 32000 characters through the same path
 * and undoes it in one step.
 */
#include "markup/markupcommands.h"
#include "markup/markupinserter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

// Needed so MarkupCommand values can be stored in a data column and fetched with QFETCH.
Q_DECLARE_METATYPE(MarkupCommand)

// The markup commands through a real text box: the document text, the caret,
// undo, the clipboard and the focus.
class tst_MarkupInserter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void insertion_data();
    void insertion();
    void clipboardUntouched_data();
    void clipboardUntouched();
    void focusGoesToTheTextBox();
    void largeSelection();
};

namespace {

// The anchor stays at from and the position moves to to, so from greater than to gives a backwards
// selection.
void select(QPlainTextEdit* textBox, int from, int to) {
    QTextCursor cursor = textBox->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    textBox->setTextCursor(cursor);
}

} // namespace

void tst_MarkupInserter::insertion_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<MarkupCommand>("command");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");

    // In every row the caret ends just past the inserted text: "ab" with the caret at 1 gains the
    // nine characters of <H3></H3>, so it lands at 1 + 9 = 10.
    QTest::newRow("heading at the caret")
        << "ab" << 1 << 1 << headingCommand(3) << "a<H3></H3>b" << 10;
    QTest::newRow("heading around a selection")
        << "xabcy" << 1 << 4 << headingCommand(2) << "x<H2>abc</H2>y" << 13;
    // Same result as the forward selection, so the order of anchor and position does not matter.
    QTest::newRow("selection made backwards")
        << "xabcy" << 4 << 1 << headingCommand(2) << "x<H2>abc</H2>y" << 13;
    QTest::newRow("selection over lines")
        << "a\nb\nc" << 0 << 3 << styleCommand(1) << "<B>a\nb</B>\nc" << 10;
    // Expected texts hold single \n breaks where composeMarkup's own results carry \r\n; the caret
    // goes past the selection, at 9.
    QTest::newRow("rule ahead of the selection")
        << "abc" << 0 << 3 << styleCommand(12) << "\n<HR>\nabc" << 9;
    // The four selected characters are replaced, so the caret sits at 17, the length of the
    // rewritten tag.
    QTest::newRow("alignment replaces the selected tag")
        << "<TD>x</TD>" << 0 << 4 << styleCommand(7) << "<TD ALIGN=CENTER>x</TD>" << 17;
    QTest::newRow("list after the selection")
        << "abc" << 0 << 3 << listCommand(2)
        << "abc\n<UL>\n    <LI>ここにﾘｽﾄ項目を入れてください。\n</UL>\n"
        << 41;
    QTest::newRow("list item keeps the selection")
        << "abc" << 0 << 3 << listCommand(6) << "abc\n    <LI>ここにﾘｽﾄ項目を入れてください。\n"
        << 30;
}

void tst_MarkupInserter::insertion() {
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(MarkupCommand, command);
    QFETCH(QString, expected);
    QFETCH(int, caret);

    QPlainTextEdit textBox;
    textBox.setPlainText(text);
    select(&textBox, from, to);

    InsertMarkup(&textBox, command.startTag, command.endTag, command.code);
    QCOMPARE(textBox.toPlainText(), expected);
    QCOMPARE(textBox.textCursor().position(), caret);
    // Nothing is left selected after the edit.
    QVERIFY(!textBox.textCursor().hasSelection());

    // One undo takes the whole insertion back.
    textBox.undo();
    QCOMPARE(textBox.toPlainText(), text);
    // setPlainText clears the undo history, so an empty stack after one undo shows the insertion
    // was a single step.
    QVERIFY(!textBox.document()->isUndoAvailable());
}

void tst_MarkupInserter::clipboardUntouched_data() {
    QTest::addColumn<QString>("clipText");
    QTest::addColumn<bool>("withImage");
    QTest::newRow("text") << "xyz" << false;
    QTest::newRow("image") << "" << true;
    QTest::newRow("text and image") << "xyz" << true;
    QTest::newRow("empty") << "" << false;
}

void tst_MarkupInserter::clipboardUntouched() {
    QFETCH(QString, clipText);
    QFETCH(bool, withImage);

    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    // setMimeData passes ownership of data to the clipboard; the empty row sets neither text nor
    // image.
    auto* data = new QMimeData;
    if (!clipText.isEmpty())
        data->setText(clipText);
    if (withImage)
        data->setImageData(image);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(data);

    QPlainTextEdit textBox;
    textBox.setPlainText(QStringLiteral("abc"));
    select(&textBox, 0, 3);
    // A comment around abc, then a definition list at the caret: two insertions that must each
    // leave the clipboard as it was set.
    InsertStyle(&textBox, 5);
    InsertList(&textBox, 4);
    QVERIFY(textBox.toPlainText().startsWith(QStringLiteral("<!--abc--><DL>\n")));

    QCOMPARE(clipboard->text(), clipText);
    // The image is converted back to the format it was made in before comparing, since the
    // clipboard may return another format.
    if (withImage)
        QCOMPARE(clipboard->image().convertToFormat(QImage::Format_RGB32), image);
    else
        QVERIFY(clipboard->image().isNull());
}

void tst_MarkupInserter::focusGoesToTheTextBox() {
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* textBox = new QPlainTextEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(other);
    layout->addWidget(textBox);
    window.show();
    // The window must be active before focus can move inside it; QTRY waits for the focus change
    // to arrive through events.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());

    // The heading is inserted while the line edit holds focus, and the text box must take focus
    // over.
    InsertHeading(textBox, 1);
    QTRY_VERIFY(textBox->hasFocus());
    QCOMPARE(textBox->toPlainText(), QStringLiteral("<H1></H1>"));
}

// A page of the largest size with most of it selected goes through in one
// edit; the work is linear, so this stays quick.
void tst_MarkupInserter::largeSelection() {
    QString line = QStringLiteral("<P>ここは本文です。Some text of the page.</P>\n");
    QString text;
    // Whole lines are added while the total stays under 32000 characters.
    while (text.size() + line.size() < 32000)
        text += line;

    QPlainTextEdit textBox;
    textBox.setPlainText(text);
    // Everything but the first and last character is selected.
    select(&textBox, 1, int(text.size()) - 1);
    InsertList(&textBox, 2);

    const QString inside = text.mid(1, text.size() - 2);
    // The list goes after the selection, so it sits between the selected span and the final
    // character.
    const QString expected = text.left(1) + inside + QStringLiteral("\n<UL>\n") +
                             QStringLiteral("    <LI>ここにﾘｽﾄ項目を入れてください。\n</UL>\n") +
                             text.right(1);
    QCOMPARE(textBox.toPlainText(), expected);
    textBox.undo();
    QCOMPARE(textBox.toPlainText(), text);
}

QTEST_MAIN(tst_MarkupInserter)
#include "tst_markupinserter.moc"
