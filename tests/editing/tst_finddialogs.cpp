/*
 * Tests FindDialogs as the program wires it. Program builds one window with a menu bar and a text
 * box, and connects the Edit menu's find, find-next and replace signals to FindDialogs. It also
 * gives FindDialogs a FindState and a function returning the text box. Cases drive the frmFind
 * dialogs through their named child controls and check the selection, the FindState fields, the
 * placement stored in the settings and the messages TestServices records. findDialog and
 * replaceDialog return null once their dialog has closed, and closing is not immediate, so cases
 * wait with QTRY_VERIFY and look a dialog up again after each show.
 */
#include "common/settingsstore.h"
#include "common/twips.h"
#include "editing/editmenu.h"
#include "editing/finddialogs.h"
#include "editing/findnext.h"
#include "editing/frmfind.h"
#include "modaldriver.h"
#include "testservices.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A stand-in for the program: one document window with its Edit menu wired
// to the find dialogs as the shell wires them.
struct Program {
    // mainWindow becomes the dialogs' parent; placement passes a real window, and the other cases
    // pass none.
    explicit Program(QWidget* mainWindow = nullptr) {
        auto* menuBar = new QMenuBar(&window);
        Text1 = new QPlainTextEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->setMenuBar(menuBar);
        layout->addWidget(Text1);
        auto* edit = new EditMenu(menuBar, Text1, test.services);
        // The lambda lets FindDialogs reach the text box whenever it searches; it captures this,
        // so it is valid only while Program lives.
        dialogs = std::make_unique<FindDialogs>(
            test.services, state, [this] { return Text1; }, mainWindow);
        // These are the three connections the menu needs: find, find next and replace.
        QObject::connect(edit, &EditMenu::findRequested, dialogs.get(), &FindDialogs::showFind);
        QObject::connect(edit, &EditMenu::findNextRequested, dialogs.get(), &FindDialogs::findNext);
        QObject::connect(edit, &EditMenu::replaceRequested, dialogs.get(),
                         &FindDialogs::showReplace);
    }

    // Looks the action up by object name under window; a failed QVERIFY2 returns from run only.
    void run(const char* item) {
        QAction* action = window.findChild<QAction*>(QLatin1String(item));
        QVERIFY2(action, item);
        action->trigger();
    }

    // Cases that check which window is active need the document window shown and active first;
    // qWaitForWindowActive waits until the window system agrees.
    void activate() {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    void setText(const QString& text, int from, int to) {
        Text1->setPlainText(text);
        select(from, to);
    }
    void select(int from, int to) {
        QTextCursor cursor = Text1->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        Text1->setTextCursor(cursor);
    }
    // Returns the start and end of the selection, with the start never above the end.
    QPair<int, int> selection() const {
        return {Text1->textCursor().selectionStart(), Text1->textCursor().selectionEnd()};
    }

    // Logs a warning and returns null when the dialog or the named control is missing; no test
    // failure is recorded here.
    template <typename T> T* control(frmFind* dialog, const char* name) {
        T* widget = dialog ? dialog->findChild<T*>(QLatin1String(name)) : nullptr;
        if (!widget)
            qWarning("no control %s", name);
        return widget;
    }

    // Declared first: the constructor body uses its services, and it is destroyed last.
    TestServices test;
    // Shared by the dialogs and the cases: a case sets fields before showing a dialog and reads
    // them after it closes.
    FindState state;
    QWidget window;
    QPlainTextEdit* Text1 = nullptr;
    // Declared last, so it is destroyed first, while the window, text box, state and services it
    // refers to still exist.
    std::unique_ptr<FindDialogs> dialogs;
};

using Selection = QPair<int, int>;

} // namespace

class tst_FindDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findThroughTheDialog();
    void dialogControls_data();
    void dialogControls();
    void tabFollowsTheEye_data();
    void tabFollowsTheEye();
    void placement_data();
    void placement();
    void closeBoxKeepsTheState();
    void hiddenWhileElsewhere();
    void replaceThroughTheDialog_data();
    void replaceThroughTheDialog();
    void replaceAllAndItsMessages();
};

// The user's way through: F3 with nothing searched yet opens the dialog,
// typing enables the button, the button searches on to the end and says so,
// and F3 goes on where the dialog left off.
void tst_FindDialogs::findThroughTheDialog() {
    Program program;
    program.activate();
    program.setText(QStringLiteral("abcabc"), 0, 0);

    program.run("mnuSFindNext");
    frmFind* dialog = program.dialogs->findDialog();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isActiveWindow());
    auto* text1 = program.control<QLineEdit>(dialog, "Text1");
    auto* cmdFind = program.control<QPushButton>(dialog, "cmdFind");
    QVERIFY(text1->text().isEmpty());
    // The button stays disabled while the search box is empty.
    QVERIFY(!cmdFind->isEnabled());

    QTest::keyClicks(text1, QStringLiteral("ABC"));
    QVERIFY(cmdFind->isEnabled());
    // "ABC" selects "abc" at 0 to 3: with MatchCase unset, the search ignores case.
    QTest::keyClick(text1, Qt::Key_Return); // cmdFind is the default button
    QCOMPARE(program.selection(), Selection(0, 3));
    QTest::mouseClick(cmdFind, Qt::LeftButton);
    // The next press searches on from the end of the selection and finds the second "abc".
    QCOMPARE(program.selection(), Selection(3, 6));
    QVERIFY(program.test.messages.shown.isEmpty());
    // Nothing lies after 6, so the selection stays and one exclamation message built by
    // notFoundMessage appears, titled 検索.
    QTest::mouseClick(cmdFind, Qt::LeftButton);
    QCOMPARE(program.selection(), Selection(3, 6));
    QCOMPARE(program.test.messages.shown.size(), 1);
    const auto message = program.test.messages.shown.constFirst();
    QCOMPARE(message.text, notFoundMessage(QStringLiteral("ABC")));
    QCOMPARE(message.title, QStringLiteral("検索"));
    QCOMPARE(message.icon, MessageBoxes::Icon::Exclamation);
    QCOMPARE(message.buttons, MessageBoxes::Buttons::Ok);
    QVERIFY(dialog->isVisible()); // the dialog stays open

    // Clearing the box disables the button again.
    text1->clear();
    QVERIFY(!cmdFind->isEnabled());
    QTest::keyClicks(text1, QStringLiteral("bc"));

    // Escape works like ｷｬﾝｾﾙ: the dialog closes and FindText takes the typed "bc".
    QTest::keyClick(text1, Qt::Key_Escape);
    QTRY_VERIFY(!program.dialogs->findDialog());
    QCOMPARE(program.state.FindText, QStringLiteral("bc"));

    // F3 without the dialog, from a caret moved by the user.
    program.select(0, 0);
    // With FindText set, find next searches at once from the caret at 0 without opening the
    // dialog: it finds "bc" at 1 to 3, then at 4 to 6.
    program.run("mnuSFindNext");
    QVERIFY(!program.dialogs->findDialog());
    QCOMPARE(program.selection(), Selection(1, 3));
    program.run("mnuSFindNext");
    QCOMPARE(program.selection(), Selection(4, 6));

    // Find again takes the selected text.
    program.select(2, 5);
    // Characters 2 to 5 of "abcabc" are "cab"; the dialog opens with them in the box and
    // FindTextChanged set.
    program.run("mnuSFind");
    dialog = program.dialogs->findDialog();
    QVERIFY(dialog);
    QCOMPARE(program.control<QLineEdit>(dialog, "Text1")->text(), QStringLiteral("cab"));
    QVERIFY(program.state.FindTextChanged);
    // closeAll closes every open dialog, and the lookup waits until this one is gone.
    program.dialogs->closeAll();
    QTRY_VERIFY(!program.dialogs->findDialog());
}

void tst_FindDialogs::dialogControls_data() {
    QTest::addColumn<bool>("replacing");
    QTest::newRow("find") << false;
    QTest::newRow("replace") << true;
}

void tst_FindDialogs::dialogControls() {
    QFETCH(bool, replacing);
    Program program;
    // Set before showing, so the checks below show that the dialog takes its controls' values from
    // the state.
    program.state.direction = FindDirection::Backward;
    program.state.MatchCase = true;
    program.state.ReplaceText = QStringLiteral("new");
    program.state.FindText = QStringLiteral("old");
    // showFind and showReplace build different dialogs, and each is found by its own accessor.
    replacing ? program.dialogs->showReplace() : program.dialogs->showFind();
    frmFind* dialog = replacing ? program.dialogs->replaceDialog() : program.dialogs->findDialog();
    QVERIFY(dialog);

    QCOMPARE(dialog->objectName(),
             replacing ? QStringLiteral("frmReplace") : QStringLiteral("frmFind"));
    QCOMPARE(dialog->windowTitle(), replacing ? QStringLiteral("置換") : QStringLiteral("検索"));
    // A tool window without minimize and maximize buttons, and modeless, so the document stays
    // usable while it is open.
    QVERIFY(dialog->windowFlags().testFlag(Qt::Tool));
    QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!dialog->isModal());

    struct Caption {
        const char* name;
        const char* text;
    };
    // Read through the "text" property, so one loop covers labels, radio buttons, check boxes and
    // buttons alike.
    QList<Caption> captions{{"Label1", "文字列(&N)"},
                            {"optDirection0", "上へ(&U)"},
                            {"optDirection1", "下へ(&D)"},
                            {"chkCase", "条件一致(&C)"},
                            {"cmdcancel", "ｷｬﾝｾﾙ"}};
    // The replace dialog adds its own controls, and its cmdFind caption differs from the find
    // dialog's.
    if (replacing)
        captions += {{"Label2", "置換後の文字列(&P)"},
                     {"chkRegExp", "正規表現"},
                     {"cmdFind", "次を検索(&F)"},
                     {"cmdReplace", "置換(&R)"},
                     {"cmdReplaceAll", "すべて置換(&A)"}};
    else
        captions += {{"cmdFind", "検索(&F)"}};
    for (const Caption& caption : captions) {
        auto* widget = dialog->findChild<QWidget*>(QLatin1String(caption.name));
        QVERIFY2(widget, caption.name);
        // A widget without a "text" property gives an invalid QVariant, whose string is empty, so
        // the comparison fails for it.
        const QVariant text = widget->property("text");
        QCOMPARE(text.toString(), QString::fromUtf8(caption.text));
    }
    QCOMPARE(program.control<QGroupBox>(dialog, "Frame1")->title(), QStringLiteral("検索方向"));
    // cmdFind is the default button, so Return in a box presses it.
    QVERIFY(program.control<QPushButton>(dialog, "cmdFind")->isDefault());

    // The state shows: the direction, the case box, the texts.
    QVERIFY(program.control<QRadioButton>(dialog, "optDirection0")->isChecked());
    // Backward is shown by optDirection0, 上へ, being checked.
    QVERIFY(program.control<QCheckBox>(dialog, "chkCase")->isChecked());
    QCOMPARE(program.control<QLineEdit>(dialog, "Text1")->text(), QStringLiteral("old"));
    if (replacing)
        QCOMPARE(program.control<QLineEdit>(dialog, "Text2")->text(), QStringLiteral("new"));

    // The boxes write through at once.
    program.control<QRadioButton>(dialog, "optDirection1")->click();
    // Clicking optDirection1 sets Forward at once, before any search; clicking the case box
    // likewise clears MatchCase.
    QCOMPARE(program.state.direction, FindDirection::Forward);
    program.control<QCheckBox>(dialog, "chkCase")->click();
    QVERIFY(!program.state.MatchCase);
}

void tst_FindDialogs::tabFollowsTheEye_data() {
    QTest::addColumn<bool>("replacing");
    QTest::addColumn<QStringList>("order");
    // The two directions are one group: Tab stops at it once.
    QTest::newRow("find") << false
                          << QStringList{"Text1", "chkCase", "optDirection0", "cmdFind",
                                         "cmdcancel"};
    QTest::newRow("replace") << true
                             << QStringList{"Text1",         "Text2",      "chkCase",
                                            "chkRegExp",     "optDirection0", "cmdFind",
                                            "cmdReplace",    "cmdReplaceAll", "cmdcancel"};
}

void tst_FindDialogs::tabFollowsTheEye() {
    QFETCH(bool, replacing);
    QFETCH(QStringList, order);
    Program program;
    // A non-empty FindText keeps the find button enabled, so it takes part in the Tab chain.
    program.state.FindText = QStringLiteral("old");
    replacing ? program.dialogs->showReplace() : program.dialogs->showFind();
    frmFind* dialog = replacing ? program.dialogs->replaceDialog() : program.dialogs->findDialog();
    QVERIFY(dialog);
    // QApplication::focusWidget reports only the focus in the active window, so the dialog is
    // activated and waited for first.
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    program.control<QLineEdit>(dialog, "Text1")->setFocus();

    QStringList visited;
    // Records where the focus is, then presses Tab, once for each expected stop.
    for (qsizetype i = 0; i < order.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        visited.append(focus->objectName());
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // After as many Tabs as there are stops, the focus must be back on Text1, so the chain is a
    // closed ring.
    QCOMPARE(visited, order);
    // And round again to the search text.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text1"));
}

void tst_FindDialogs::placement_data() {
    QTest::addColumn<bool>("replacing");
    QTest::addColumn<QString>("storedTop");  // twips
    QTest::addColumn<QString>("storedLeft"); // twips
    QTest::addColumn<bool>("fits");

    // 1500 and 3000 twips lie on the screen, so the dialog goes to that place.
    QTest::newRow("find, stored") << false << "1500"
                                  << "3000" << true;
    // Nothing stored: top and left are empty.
    QTest::newRow("find, nothing stored") << false << ""
                                          << "" << false;
    // A top of -15 twips puts part of the dialog above the screen, so the stored place is not
    // used.
    QTest::newRow("find, partly off the screen") << false << "-15"
                                                 << "3000" << false;
    QTest::newRow("replace, stored") << true << "1500"
                                     << "3000" << true;
    // A left of 999999 twips lies far beyond the screen.
    QTest::newRow("replace, off the screen") << true << "1500"
                                             << "999999" << false;
}

void tst_FindDialogs::placement() {
    QFETCH(bool, replacing);
    QFETCH(QString, storedTop);
    QFETCH(QString, storedLeft);
    QFETCH(bool, fits);

    QWidget mainWindow;
    // Gives the fallback a known frame to be placed against; the window is shown and exposed first
    // so that frameGeometry holds real values.
    mainWindow.setGeometry(200, 100, 500, 300);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    Program program(&mainWindow);
    const QString key = replacing ? SettingsKeys::ReplaceBox : SettingsKeys::FindBox;
    // Written before the dialog is shown, so the stored place exists when it opens; a height and
    // width of 1 show that the stored size is ignored.
    program.test.settings.WritePlacement(
        key, {storedTop, storedLeft, QStringLiteral("1"), QStringLiteral("1")});

    replacing ? program.dialogs->showReplace() : program.dialogs->showFind();
    frmFind* dialog = replacing ? program.dialogs->replaceDialog() : program.dialogs->findDialog();
    QVERIFY(dialog);
    // The dialog is a child of the main window passed to FindDialogs.
    QCOMPARE(dialog->parentWidget(), &mainWindow);
    QPoint expected;
    if (fits) {
        // Stored values are in twips and are turned into pixels for the comparison.
        expected =
            QPoint(Twips::toPixelsX(storedLeft.toInt()), Twips::toPixelsY(storedTop.toInt()));
    } else {
        // Across the main window's width counted from the screen's left
        // edge, the bottom on the main window's bottom.
        const QRect main = mainWindow.frameGeometry();
        // With a frame 500 wide and a dialog 300 wide, x is (500 − 300) / 2 = 100, with
        // main.left() not added; y puts the dialog's bottom on the frame's bottom.
        expected = QPoint((main.width() - dialog->width()) / 2,
                          main.top() + main.height() - dialog->height());
    }
    QCOMPARE(dialog->pos(), expected);
    // A width above 10 shows that the stored width of 1 was not applied.
    QVERIFY(dialog->width() > 10); // the stored size is not applied

    // Moved and closed: the new place is stored, in twips.
    dialog->move(40, 30);
    // The size is read before closing, to compare it with what gets stored.
    const QSize size = dialog->size();
    dialog->close();
    QTRY_VERIFY(!(replacing ? program.dialogs->replaceDialog() : program.dialogs->findDialog()));
    // Closing stores top, left, height and width, each converted from pixels to twips.
    const Placement stored = program.test.settings.ReadPlacement(key);
    QCOMPARE(stored.top, QString::number(Twips::fromPixelsY(30)));
    QCOMPARE(stored.left, QString::number(Twips::fromPixelsX(40)));
    QCOMPARE(stored.height, QString::number(Twips::fromPixelsY(size.height())));
    QCOMPARE(stored.width, QString::number(Twips::fromPixelsX(size.width())));
}

// The close box leaves the state as the last search left it; ｷｬﾝｾﾙ takes
// the box's text and case setting.
void tst_FindDialogs::closeBoxKeepsTheState() {
    Program program;
    program.state.FindText = QStringLiteral("old");
    program.dialogs->showFind();
    frmFind* dialog = program.dialogs->findDialog();
    program.control<QLineEdit>(dialog, "Text1")->setText(QStringLiteral("typed"));
    // The close box leaves FindText at "old" even though the box says "typed".
    dialog->close();
    QTRY_VERIFY(!program.dialogs->findDialog());
    QCOMPARE(program.state.FindText, QStringLiteral("old"));

    program.dialogs->showFind();
    dialog = program.dialogs->findDialog();
    program.control<QLineEdit>(dialog, "Text1")->setText(QStringLiteral("typed"));
    // ｷｬﾝｾﾙ copies the box's "typed" into FindText as it closes the dialog.
    program.control<QPushButton>(dialog, "cmdcancel")->click();
    QTRY_VERIFY(!program.dialogs->findDialog());
    QCOMPARE(program.state.FindText, QStringLiteral("typed"));
}

// Another application (here: a window that is not the program's) or a
// modal dialog hides the open dialog; back in the document, it shows again
// and the document keeps the focus.
void tst_FindDialogs::hiddenWhileElsewhere() {
    Program program;
    program.activate();
    program.dialogs->showFind();
    frmFind* dialog = program.dialogs->findDialog();
    // The newly shown dialog becomes the active window.
    QTRY_VERIFY(dialog->isActiveWindow());

    QWidget otherApplication;
    otherApplication.show();
    otherApplication.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&otherApplication));
    // With another window active, the dialog hides.
    QTRY_VERIFY(dialog->isHidden());

    program.activate();
    QTRY_VERIFY(dialog->isVisible());
    // Back in the document, the dialog shows again, but the document window keeps the activation.
    QVERIFY(program.window.isActiveWindow());
    QTest::qWait(50);
    // Checked again after 50 ms, so a late activation of the dialog would be caught.
    QVERIFY(program.window.isActiveWindow());

    bool hiddenWhileModal = false;
    // Runs the callback when a widget named "modal" is shown; it checks that the dialog is hidden
    // while the modal is up, then closes the modal so exec returns.
    WhenModalShown(QStringLiteral("modal"), [&](QWidget* modal) {
        QTRY_VERIFY(dialog->isHidden());
        hiddenWhileModal = true;
        modal->close();
    });
    // Parented to the document window, so it is the program's own modal dialog.
    QDialog modal(&program.window);
    modal.setObjectName(QStringLiteral("modal"));
    modal.exec();
    // Proves the callback ran, and so that its check was made.
    QVERIFY(hiddenWhileModal);
    // A window system hands the focus back to the modal's owner; the
    // offscreen one leaves that to the program.
    program.activate();
    QTRY_VERIFY(dialog->isVisible());
    QTRY_VERIFY(program.window.isActiveWindow());
    // The dialog is back but not active: the document has the focus.
    QVERIFY(!dialog->isActiveWindow());

    // Closing the last document closes the dialog even while it is hidden.
    otherApplication.activateWindow();
    QTRY_VERIFY(dialog->isHidden());
    // The dialog is hidden, yet closeAll still closes it.
    program.dialogs->closeAll();
    QTRY_VERIFY(!program.dialogs->findDialog());
    // Even when closed while hidden, the dialog stores its placement.
    QVERIFY(!program.test.settings.ReadPlacement(SettingsKeys::FindBox).top.isEmpty());
}

void tst_FindDialogs::replaceThroughTheDialog_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("findText");
    QTest::addColumn<QString>("replaceText");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("regex");
    // After each press of 置換: the text, and the selection.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<Selection>>("selections");

    // Down with "A", case ignored. The first press only selects the "a" at 0. The second puts "xa"
    // there and selects the last "a" at 5, not the one inside "xa". The third replaces it and
    // leaves the caret at 7, the end, and the fourth finds nothing.
    QTest::newRow("down: select, then replace and find on")
        << "a-b-a" << 0 << "A"
        << "xa" << false << false << QStringList{"a-b-a", "xa-b-a", "xa-b-xa", "xa-b-xa"}
        << QList<Selection>{{0, 1}, {5, 6}, {7, 7}, {7, 7}};
    // Up from 3, the first press selects 2 to 3. The second makes "a-aa" and searches up from
    // before the new text, finding 0 to 1 rather than the new "aa". The third makes "aa-aa" and
    // leaves the caret at 0.
    QTest::newRow("up: the new text is not found again")
        << "a-a" << 3 << "a"
        << "aa" << true << false << QStringList{"a-a", "a-aa", "aa-aa"}
        << QList<Selection>{{2, 3}, {0, 1}, {0, 0}};
    // \1 brings back the group, td or th. "<td ALIGN=CENTER>" is 17 characters long, so "<th>" is
    // then found at 17 to 21, and the final text is 34 long.
    QTest::newRow("expression with a group")
        << "<td><th>" << 0 << "<(t[dh])>"
        << "<\\1 ALIGN=CENTER>" << false << true
        << QStringList{"<td><th>", "<td ALIGN=CENTER><th>", "<td ALIGN=CENTER><th ALIGN=CENTER>"}
        << QList<Selection>{{0, 4}, {17, 21}, {34, 34}};
}

void tst_FindDialogs::replaceThroughTheDialog() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, findText);
    QFETCH(QString, replaceText);
    QFETCH(bool, up);
    QFETCH(bool, regex);
    QFETCH(QStringList, texts);
    QFETCH(QList<Selection>, selections);

    Program program;
    program.setText(text, caret, caret);
    // The replace item opens only the replace dialog.
    program.run("mnuSReplace");
    frmFind* dialog = program.dialogs->replaceDialog();
    QVERIFY(dialog);
    QVERIFY(!program.dialogs->findDialog());
    program.control<QLineEdit>(dialog, "Text1")->setText(findText);
    program.control<QLineEdit>(dialog, "Text2")->setText(replaceText);
    program.control<QRadioButton>(dialog, up ? "optDirection0" : "optDirection1")->click();
    // Clicked once, only in the row that searches by expression.
    if (regex)
        program.control<QCheckBox>(dialog, "chkRegExp")->click();
    auto* cmdReplace = program.control<QPushButton>(dialog, "cmdReplace");
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // The number of presses equals the length of the row's lists, and the final press is the
        // one that reports nothing found.
        cmdReplace->click();
        QCOMPARE(program.Text1->toPlainText(), texts[i]);
        QCOMPARE(program.selection(), selections[i]);
    }
    // The last press found nothing more.
    QVERIFY(!program.test.messages.shown.isEmpty());
    // The not-found message carries the find title 検索, even from the replace dialog.
    QCOMPARE(program.test.messages.shown.constLast().title, QStringLiteral("検索"));
}

void tst_FindDialogs::replaceAllAndItsMessages() {
    Program program;
    const QString page = QStringLiteral("<B>a</B>\n<b>b</b>\nc");
    program.setText(page, 0, 0);
    // Typing "x" makes an undo step of its own before the replace, so the undo below can show that
    // only the replace is taken back.
    QTest::keyClicks(program.Text1, QStringLiteral("x"));
    program.dialogs->showReplace();
    frmFind* dialog = program.dialogs->replaceDialog();
    auto* text1 = program.control<QLineEdit>(dialog, "Text1");
    auto* text2 = program.control<QLineEdit>(dialog, "Text2");
    auto* cmdReplaceAll = program.control<QPushButton>(dialog, "cmdReplaceAll");
    // The button is disabled while the search box is empty.
    QVERIFY(!cmdReplaceAll->isEnabled());
    // Ignoring case, "b>" occurs four times: in "<B>", "</B>", "<b>" and "</b>".
    text1->setText(QStringLiteral("b>"));
    text2->setText(QStringLiteral("STRONG>"));
    cmdReplaceAll->click();
    const QString replaced = QStringLiteral("x<STRONG>a</STRONG>\n<STRONG>b</STRONG>\nc");
    QCOMPARE(program.Text1->toPlainText(), replaced);
    // One information message with the count appears, titled 置換.
    QCOMPARE(program.test.messages.shown.size(), 1);
    QCOMPARE(program.test.messages.shown[0].text, QStringLiteral("4 個の項目を置換しました。"));
    QCOMPARE(program.test.messages.shown[0].title, QStringLiteral("置換"));
    QCOMPARE(program.test.messages.shown[0].icon, MessageBoxes::Icon::Information);
    QCOMPARE(program.test.messages.shown[0].buttons, MessageBoxes::Buttons::Ok);

    // One undo takes all of it back, and nothing typed before it.
    program.Text1->undo();
    QCOMPARE(program.Text1->toPlainText(), u'x' + page);

    // Nothing to replace: the search's own message.
    text1->setText(QStringLiteral("<I>"));
    cmdReplaceAll->click();
    // With no match the text is unchanged, and the message is the not-found one, titled 検索 rather
    // than 置換.
    QCOMPARE(program.Text1->toPlainText(), u'x' + page);
    QCOMPARE(program.test.messages.shown.size(), 2);
    QCOMPARE(program.test.messages.shown[1].text, notFoundMessage(QStringLiteral("<I>")));
    QCOMPARE(program.test.messages.shown[1].title, QStringLiteral("検索"));

    // An expression that is not one: our sentence, then the library's own
    // words; nothing replaced.
    program.control<QCheckBox>(dialog, "chkRegExp")->click();
    // "<(B" leaves a group open, so it is not a valid expression.
    text1->setText(QStringLiteral("<(B"));
    cmdReplaceAll->click();
    QCOMPARE(program.Text1->toPlainText(), u'x' + page);
    QCOMPARE(program.test.messages.shown.size(), 3);
    // A separate FindState with the same text and flag, so that patternError yields the same
    // library message the dialog shows.
    FindState expression;
    expression.FindText = QStringLiteral("<(B");
    expression.RegularExpression = true;
    // The fixed sentence and the library's message are joined by "\r\n".
    QCOMPARE(program.test.messages.shown[2].text,
             QStringLiteral("正規表現が正しくないため検索できません。\r\n") +
                 patternError(expression));
    QCOMPARE(program.test.messages.shown[2].title, QStringLiteral("置換"));
    QCOMPARE(program.test.messages.shown[2].icon, MessageBoxes::Icon::Exclamation);

    // With back-references.
    text1->setText(QStringLiteral("<(\\w)>(\\w)</\\1>"));
    // \1 is the tag letter and \2 the letter inside, doubled, so "<B>a</B>" becomes "<B>aa</B>".
    // That gives two matches in all, and the leading "x" is untouched.
    text2->setText(QStringLiteral("<\\1>\\2\\2</\\1>"));
    cmdReplaceAll->click();
    QCOMPARE(program.Text1->toPlainText(), QStringLiteral("x<B>aa</B>\n<b>bb</b>\nc"));
    QCOMPARE(program.test.messages.shown.constLast().text,
             QStringLiteral("2 個の項目を置換しました。"));
}

QTEST_MAIN(tst_FindDialogs)
#include "tst_finddialogs.moc"
