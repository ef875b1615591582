/*
 * Tests EditMenu on a bare window holding a menu bar and a plain text box. It checks the Edit
 * menu's items, captions and shortcuts in order. It then checks what each item does to the text,
 * the selection, the undo history and the application clipboard when its QAction is triggered by
 * object name. TestServices supplies the services EditMenu takes, including the clock whose time
 * the date/time item inserts. The clipboard is shared by all cases, so each case that reads it
 * first puts known text on it.
 */
#include "editing/datetimetext.h"
#include "editing/editcommands.h"
#include "editing/editmenu.h"
#include "testservices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A stand-in for a document window: a menu bar and a text box.
struct DocumentWindow {
    // Every widget is a child of window, so all of them go with the struct; EditMenu is built
    // last, from the finished bar and text box.
    explicit DocumentWindow(const AppServices& services) {
        menuBar = new QMenuBar(&window);
        Text1 = new QPlainTextEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->setMenuBar(menuBar);
        layout->addWidget(Text1);
        edit = new EditMenu(menuBar, Text1, services);
    }

    // Finds the action anywhere under window by object name; a failed QVERIFY2 returns from run
    // only, and the calling test goes on.
    void run(const QString& name) const {
        QAction* action = window.findChild<QAction*>(name);
        QVERIFY2(action, qPrintable(name));
        action->trigger();
    }

    // Sets the text and selects characters from..to.
    void setText(const QString& text, int from = 0, int to = 0) {
        Text1->setPlainText(text);
        QTextCursor cursor = Text1->textCursor();
        // The anchor goes at from and the caret at to; equal values leave nothing selected, and to
        // below from selects backwards.
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        Text1->setTextCursor(cursor);
    }

    QString selected() const { return Text1->textCursor().selectedText(); }

    QWidget window;
    QMenuBar* menuBar = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    EditMenu* edit = nullptr;
};

QClipboard* clipboard() {
    return QGuiApplication::clipboard();
}

} // namespace

class tst_EditMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menu();
    void cutAndCopy_data();
    void cutAndCopy();
    void pasteDeleteUndo();
    void selectAll();
    void dateTime();
    void dateTimeText();
};

void tst_EditMenu::menu() {
    TestServices test;
    DocumentWindow doc(test.services);
    QCOMPARE(doc.edit->menu()->objectName(), QStringLiteral("mnuEdit"));
    QCOMPARE(doc.edit->menu()->title(), QStringLiteral("編集(&E)"));
    // EditMenu adds exactly one menu to the bar.
    QCOMPARE(doc.menuBar->actions().size(), 1);

    struct Item {
        const char* name;
        const char* caption;
        QList<QKeySequence> shortcuts;
    };
    // Items are listed in menu order; an empty caption marks a separator, which carries no text
    // and no shortcut.
    const QList<Item> expected{
        {"mnuUndo", "元に戻す(&U)", {QKeySequence(QStringLiteral("Ctrl+Z"))}},
        {"mnuERedo",
         "やり直し(&R)",
         {QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}},
        {"mnuESep", "", {}},
        {"mnuECut", "切り取り(&T)", {QKeySequence(QStringLiteral("Ctrl+X"))}},
        {"mnuECopy", "ｺﾋﾟｰ(&C)", {QKeySequence(QStringLiteral("Ctrl+C"))}},
        {"mnuEPaste", "貼り付け(&P)", {QKeySequence(QStringLiteral("Ctrl+V"))}},
        {"mnuEDelete", "削除(&L)", {QKeySequence(QStringLiteral("Ctrl+D"))}},
        {"mnuESep1", "", {}},
        {"mnuESelectAll", "すべてを選択(&A)", {QKeySequence(QStringLiteral("Ctrl+A"))}},
        {"mnuETime", "日付/時刻の挿入(&D)", {}},
        {"mnuEConvert", "文字の変換(&V)", {}},
        {"mnuESep2", "", {}},
        {"mnuSFind", "検索(&F)", {QKeySequence(QStringLiteral("Ctrl+F"))}},
        {"mnuSFindNext", "次を検索(&N)", {QKeySequence(QStringLiteral("F3"))}},
        {"mnuSReplace", "置換(&H)...", {QKeySequence(QStringLiteral("Ctrl+H"))}},
        {"mnuEFindInFiles", "ﾌｧｲﾙから検索(&I)...", {QKeySequence(QStringLiteral("Ctrl+Shift+F"))}},
        {"mnuESep4", "", {}},
        {"mnuECheck", "ﾍﾟｰｼﾞのﾁｪｯｸ(&K)", {QKeySequence(QStringLiteral("F7"))}},
        {"mnuENextProblem", "次の問題(&X)", {QKeySequence(QStringLiteral("F8"))}},
        {"mnuEPreviousProblem", "前の問題", {QKeySequence(QStringLiteral("Shift+F8"))}},
    };
    const QList<QAction*> actions = doc.edit->menu()->actions();
    QCOMPARE(actions.size(), expected.size());
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QCOMPARE(actions[i]->objectName(), QLatin1String(expected[i].name));
        // Ties separators to empty captions, so a captioned item that became a separator, or the
        // reverse, fails here.
        QCOMPARE(actions[i]->isSeparator(), QByteArray(expected[i].caption).isEmpty());
        QCOMPARE(actions[i]->text(), QString::fromUtf8(expected[i].caption));
        // Shortcuts are compared as ordered lists: Redo must have Ctrl+Y first and Ctrl+Shift+Z
        // second.
        QCOMPARE(actions[i]->shortcuts(), expected[i].shortcuts);
    }
}

void tst_EditMenu::cutAndCopy_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("clipAfter");
    QTest::addColumn<QString>("textAfter");

    // Characters 1 to 3 of "abcd" are "bc"; copy leaves the text as it is, and cut removes them,
    // leaving "ad".
    QTest::newRow("copy") << "mnuECopy" << 1 << 3 << "bc"
                          << "abcd";
    QTest::newRow("cut") << "mnuECut" << 1 << 3 << "bc"
                         << "ad";
    // With nothing selected, neither item touches the clipboard's "xyz" or the text.
    QTest::newRow("copy, nothing selected") << "mnuECopy" << 2 << 2 << "xyz"
                                            << "abcd";
    QTest::newRow("cut, nothing selected") << "mnuECut" << 2 << 2 << "xyz"
                                           << "abcd";
}

void tst_EditMenu::cutAndCopy() {
    QFETCH(QString, item);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, clipAfter);
    QFETCH(QString, textAfter);

    TestServices test;
    DocumentWindow doc(test.services);
    // Set before the run, so an untouched clipboard can be told apart from one that was written.
    clipboard()->setText(QStringLiteral("xyz"));
    doc.setText(QStringLiteral("abcd"), from, to);
    doc.run(item);
    QCOMPARE(clipboard()->text(), clipAfter);
    QCOMPARE(doc.Text1->toPlainText(), textAfter);
}

void tst_EditMenu::pasteDeleteUndo() {
    TestServices test;
    DocumentWindow doc(test.services);
    clipboard()->setText(QStringLiteral("xyz"));
    doc.setText(QStringLiteral("abcd"), 1, 3);
    doc.run(QStringLiteral("mnuEPaste"));
    // The selected "bc" is replaced by "xyz", and the caret ends after the pasted text: 1 + 3 = 4.
    QCOMPARE(doc.Text1->toPlainText(), QStringLiteral("axyzd"));
    QCOMPARE(doc.Text1->textCursor().position(), 4);

    // Delete with nothing selected does nothing.
    doc.run(QStringLiteral("mnuEDelete"));
    QCOMPARE(doc.Text1->toPlainText(), QStringLiteral("axyzd"));

    QTextCursor cursor = doc.Text1->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    doc.Text1->setTextCursor(cursor);
    doc.run(QStringLiteral("mnuEDelete"));
    // Characters 0 to 2, "ax", are deleted, leaving "yzd".
    QCOMPARE(doc.Text1->toPlainText(), QStringLiteral("yzd"));

    // The first undo takes back the delete and the second the paste; the clipboard still holds
    // "xyz", so delete did not copy.
    doc.run(QStringLiteral("mnuUndo"));
    QCOMPARE(doc.Text1->toPlainText(), QStringLiteral("axyzd"));
    doc.run(QStringLiteral("mnuUndo"));
    QCOMPARE(doc.Text1->toPlainText(), QStringLiteral("abcd"));
    QCOMPARE(clipboard()->text(), QStringLiteral("xyz"));
}

void tst_EditMenu::selectAll() {
    TestServices test;
    DocumentWindow doc(test.services);
    doc.setText(QString());
    doc.run(QStringLiteral("mnuESelectAll"));
    QCOMPARE(doc.Text1->textCursor().selectionStart(), 0);
    // On empty text there is nothing to select, so the selection is empty at 0.
    QVERIFY(!doc.Text1->textCursor().hasSelection());

    doc.setText(QStringLiteral("ab\ncd"), 2, 2);
    doc.run(QStringLiteral("mnuESelectAll"));
    QCOMPARE(doc.Text1->textCursor().selectionStart(), 0);
    // The newline counts as one character, so all of "ab\ncd" runs from 0 to 5.
    QCOMPARE(doc.Text1->textCursor().selectionEnd(), 5);
}

void tst_EditMenu::dateTime() {
    TestServices test;
    DocumentWindow doc(test.services);
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The clipboard holds both text and an image, to show that inserting the time leaves both as
    // they were.
    auto* data = new QMimeData;
    data->setText(QStringLiteral("xyz"));
    data->setImageData(image);
    // setMimeData takes ownership of data, so it is not deleted here.
    clipboard()->setMimeData(data);

    doc.setText(QStringLiteral("[abc]"), 1, 4);
    doc.run(QStringLiteral("mnuETime"));
    const QString now = ::dateTimeText(test.clock.time);
    QCOMPARE(doc.Text1->toPlainText(), u'[' + now + u']');
    // The selected "abc" is replaced by the clock's time text, and the caret sits right after it,
    // at 1 + now.size().
    QCOMPARE(doc.Text1->textCursor().position(), 1 + now.size());
    QVERIFY(!doc.Text1->textCursor().hasSelection());
    QCOMPARE(clipboard()->text(), QStringLiteral("xyz"));
    // Converted because the clipboard need not return the image in the format it was given.
    QCOMPARE(clipboard()->image().convertToFormat(QImage::Format_RGB32), image);

    // One undo removes the inserted text and brings back "abc".
    doc.run(QStringLiteral("mnuUndo"));
    QCOMPARE(doc.Text1->toPlainText(), QStringLiteral("[abc]"));
}

void tst_EditMenu::dateTimeText() {
    // Month and day are zero-padded, the hour is not, and the seconds are dropped.
    const QDateTime when(QDate(2026, 3, 4), QTime(9, 5, 7));
    QCOMPARE(::dateTimeText(when, QLocale(QLocale::Japanese, QLocale::Japan)),
             QStringLiteral("2026/03/04 9:05"));
}

QTEST_MAIN(tst_EditMenu)
#include "tst_editmenu.moc"
