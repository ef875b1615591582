/*
 * Tests the main MDI window, frmMDI, against fake services. Each test builds a fresh TestServices
 * bundle with scripted message boxes, save dialogs, a launcher, a clock and a settings store,
 * constructs frmMDI on it and usually calls Load. It then drives the documents through menu
 * actions, key events or direct calls, and checks captions, status labels, stored settings and
 * files on disk. Message box answers must be queued on t.messages.answers before the step that
 * raises the box. Modal dialogs are handled by a WhenModalShown callback registered before the
 * action that opens them.
 */
#include "checker/documentcheck.h"
#include "dialogs/ccommondlg.h"
#include "documents/documentmanager.h"
#include "documents/frmnotepad.h"
#include "highlight/linenumberarea.h"
#include "highlight/widespacemarks.h"
#include "modaldriver.h"
#include "recovery/recoverykeeper.h"
#include "shell/frmmdi.h"
#include "testservices.h"
#include "toolbar/pictoolbar.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
#include <QtTest>

using Answer = MessageBoxes::Answer;

namespace {

// Reads the label with object name UpdateStatus. The tests use it as the active document's
// modified mark: "変更" when modified, an empty string when not.
QString statusText(const frmMDI& mdi) {
    return mdi.findChild<QLabel*>(QStringLiteral("UpdateStatus"))->text();
}

// Puts the text straight into the editor at its end without key events, so typing aids that act on
// key presses are not involved; the document still counts as modified afterwards.
void typeInto(frmNotePad* window, const QString& text) {
    window->Text1()->moveCursor(QTextCursor::End);
    window->Text1()->insertPlainText(text);
}

// findChild searches recursively, so looking in a menu bar also reaches actions inside its menus
// and submenus. It returns null when no action has that object name, which some tests check with
// QVERIFY.
QAction* action(QWidget* owner, const char* name) {
    return owner->findChild<QAction*>(QString::fromLatin1(name));
}

// Window titles in the order openDocuments returns them, which the tests compare against whole
// expected lists.
QStringList captions(const frmMDI& mdi) {
    QStringList list;
    for (frmNotePad* window : mdi.documents().openDocuments())
        list.append(window->windowTitle());
    return list;
}

// Whether the window shows what the view switch turns on: colours, the line
// numbers with their room, the marks on wide spaces, the page check's marks.
bool shows(const frmNotePad* window, ViewSwitch which) {
    // Each case probes the decoration the switch controls through its child object on the editor,
    // not through the switch itself, so the test sees what the window really shows.
    const QPlainTextEdit* text = window->Text1();
    switch (which) {
    case ViewSwitch::Highlight: {
        int formats = 0;
        // Adds up the extra formats in every block's layout. Any format at all means the
        // highlighter has coloured something; zero across the whole document counts as off.
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
            formats += int(block.layout()->formats().size());
        return formats > 0;
    }
    case ViewSwitch::LineNumbers: {
        // Both conditions are needed: the viewport must start right of the contents rect, meaning
        // a margin is reserved, and the number area must be visible. Either one alone counts as
        // off.
        const bool room = text->viewport()->geometry().left() > text->contentsRect().left();
        const bool shown = text->findChild<LineNumberArea*>()->isVisibleTo(text);
        return room && shown;
    }
    case ViewSwitch::WideSpaces:
        return text->findChild<WideSpaceMarks*>()->isEnabled();
    case ViewSwitch::CheckPane:
        return text->findChild<DocumentCheck*>()->isLive();
    default:
        break;
    }
    return false;
}

// Attached with the window's features.
RecoveryKeeper* recoveryKeeperOf(const frmNotePad* window) {
    // The keeper is looked up as a child of the editor, not of the document window.
    return window->Text1()->findChild<RecoveryKeeper*>();
}

// Writes size bytes of 'a' to path. The file is closed when the QFile goes out of scope.
void writeFile(const QString& path, qint64 size) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'a'));
}

} // namespace

// Every case makes its own TestServices and frmMDI, so settings, answers and recorded boxes never
// carry over from one case to the next.
class tst_frmMDI : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsWithOneUntitledDocumentCentred();
    void restoresAStoredPlacementThatFits_data();
    void restoresAStoredPlacementThatFits();
    void slotsAndCaptionsAreReusedAndCascaded();
    void titleLineFollowsTheStoredName();
    void modifiedFlagFollowsTheActiveDocument();
    void closePromptAnswers_data();
    void closePromptAnswers();
    void programCloseStopsAtCancel();
    void programCloseRemovesThePreviewFolder();
    void editorFontFollowsTheSettings();
    void programCloseStoresPlacementOnlyInNormalState();
    void dropOpensFilesInOrderAndStopsAtOversized();
    void documentMenuBarReplacesTheMainOne();
    void documentMenusReachTheirDialogs();
    void shortcutsReachOnlyTheActiveDocument();
    void typingAidChoicesReachEveryOpenDocument();
    void unsavedDocumentsComeBackAfterAnAbruptEnd_data();
    void unsavedDocumentsComeBackAfterAnAbruptEnd();
    void aRunningProgramKeepsItsOwnCopies();
    void statusBarShowsEncodingAndCaret();
    void optionsFollowTheSharedStateInEveryWindow();
    void decorationsFollowTheViewOptions_data();
    void decorationsFollowTheViewOptions();
    void toolbarSwitchIsOneStateForEveryWindow();
    void reopenItemsFollowTheFile();
    void windowListNumbersTheFirstNine();
    void ctrlF4ClosesTheActiveDocument();
    void editorFontFollowsThePreferencesInEveryWindow();
};

void tst_frmMDI::startsWithOneUntitledDocumentCentred() {
    TestServices t;
    frmMDI mdi(t.services);
    mdi.Load();
    QCOMPARE(mdi.windowTitle(), QStringLiteral("Velmora"));
    QCOMPARE(captions(mdi), QStringList{QStringLiteral("無題:1")});
    QVERIFY(!mdi.documents().document(1)->isModified());
    QCOMPARE(mdi.userTags().table().StartTags, QStringList{QString()});
    QCOMPARE(cCommonDlg::CustomColors()[15], 0xFFFFFFu);
    QCOMPARE(mdi.findState().direction, FindDirection::Forward);

    // Default placement is three quarters of the screen, centred. For example, on 1920×1080 this
    // gives 1440×810 at (240, 135).
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QCOMPARE(mdi.width(), screen.width() * 3 / 4);
    QCOMPARE(mdi.height(), screen.height() * 3 / 4);
    QCOMPARE(mdi.x(), (screen.width() - mdi.width()) / 2);
    QCOMPARE(mdi.y(), (screen.height() - mdi.height()) / 2);

    // The first window sits in the corner; nothing changed, nothing asked.
    QCOMPARE(mdi.documents().document(1)->parentWidget()->pos(), QPoint(0, 0));
    // Closing an unmodified document raises no box. With it gone, no document is open and the
    // toolbar rows count as hidden.
    mdi.documents().document(1)->closeWindow();
    QVERIFY(t.messages.shown.isEmpty());
    QVERIFY(!mdi.documents().AnyDocumentOpen());
    QVERIFY(mdi.ToolbarRowsHidden());
}

void tst_frmMDI::restoresAStoredPlacementThatFits_data() {
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("restored");
    // Placement strings in the order top, left, then the two sizes. A negative left or an empty
    // top must fall back to the default placement.
    QTest::newRow("fits") << "300"
                          << "450" << true;
    QTest::newRow("left -10") << "300"
                              << "-10" << false;
    QTest::newRow("empty top") << ""
                               << "450" << false;
}

// Stored values are twips at 15 per pixel, as in the cascade offsets: left 450 / 15 = 30 and top
// 300 / 15 = 20 give the position. 9000 and 6000 give 600 wide and 400 high. Rejected rows are
// checked only by the default width.
void tst_frmMDI::restoresAStoredPlacementThatFits() {
    QFETCH(QString, top);
    QFETCH(QString, left);
    QFETCH(bool, restored);
    TestServices t;
    t.settings.WritePlacement(SettingsKeys::MainForm, {top, left, "6000", "9000"});
    frmMDI mdi(t.services);
    if (restored) {
        QCOMPARE(mdi.pos(), QPoint(30, 20));
        QCOMPARE(mdi.size(), QSize(600, 400));
    } else {
        QCOMPARE(mdi.width(), QGuiApplication::primaryScreen()->geometry().width() * 3 / 4);
    }
}

void tst_frmMDI::slotsAndCaptionsAreReusedAndCascaded() {
    TestServices t;
    frmMDI mdi(t.services);
    mdi.Load();
    mdi.NewDocument();
    mdi.NewDocument();
    QCOMPARE(captions(mdi), (QStringList{"無題:1", "無題:2", "無題:3"}));
    QCOMPARE(mdi.documents().document(3)->parentWidget()->pos(), QPoint(44, 44)); // 660 twips

    mdi.documents().document(2)->closeWindow();
    frmNotePad* reused = mdi.NewDocument();
    QCOMPARE(reused->Tag(), 2);
    QCOMPARE(reused->windowTitle(), QStringLiteral("無題:2"));
    QCOMPARE(reused->parentWidget()->pos(), QPoint(22, 22)); // 330 twips right of slot 1

    // This is slot 4. The next one, slot 5, is expected back in the corner, so the cascade starts
    // again every four slots.
    mdi.NewDocument();
    QCOMPARE(mdi.NewDocument()->parentWidget()->pos(), QPoint(0, 0)); // slot 5 starts again
    QCOMPARE(mdi.NewDocument()->parentWidget()->pos(), QPoint(22, 22));

    // A reused slot holds a fresh document, not modified.
    typeInto(mdi.documents().document(1), QStringLiteral("x"));
    // A single No answers the one box, raised by the modified document 1. The other documents are
    // unmodified and close without asking.
    t.messages.answers.enqueue(Answer::No);
    for (frmNotePad* window : mdi.documents().openDocuments())
        window->closeWindow();
    // With every slot free, the new document takes slot 1 again and its caption number follows the
    // slot.
    frmNotePad* fresh = mdi.NewDocument();
    QCOMPARE(fresh->windowTitle(), QStringLiteral("無題:1"));
    QVERIFY(!fresh->isModified());
}

void tst_frmMDI::titleLineFollowsTheStoredName() {
    TestServices t;
    // The stored UserName "ABC" must show up in the title line of the starter page that Load fills
    // into document 1.
    t.settings.WriteSetting(SettingsKeys::Product, QStringLiteral("UserName"),
                            QStringLiteral("ABC"));
    frmMDI mdi(t.services);
    mdi.Load();
    QVERIFY(mdi.documents().document(1)->text().contains(
        QStringLiteral("<TITLE>ABCのホームページ</TITLE>\n")));
    QVERIFY(mdi.documents().document(1)->text().endsWith(QStringLiteral("</HTML>\n")));
}

void tst_frmMDI::modifiedFlagFollowsTheActiveDocument() {
    TestServices t;
    frmMDI mdi(t.services);
    mdi.Load();
    frmNotePad* first = mdi.documents().document(1);
    typeInto(first, QStringLiteral("x"));
    QCOMPARE(statusText(mdi), QStringLiteral("変更"));
    frmNotePad* second = mdi.NewDocument();
    QCOMPARE(statusText(mdi), QString());
    // Activation goes through the MDI area with the document's QMdiSubWindow parent. The status
    // label must follow whichever document is active.
    mdi.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    QCOMPARE(statusText(mdi), QStringLiteral("変更"));
    mdi.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(second->parentWidget()));
    QCOMPARE(statusText(mdi), QString());
}

void tst_frmMDI::closePromptAnswers_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("saveChosen");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<bool>("fileWritten");
    // Columns: the prompt answer, whether the scripted save dialog accepts a name, whether
    // document 2 stays open, and whether the file is written.
    QTest::newRow("cancel") << Answer::Cancel << false << true << false;
    QTest::newRow("no") << Answer::No << false << false << false;
    QTest::newRow("yes, saved") << Answer::Yes << true << false << true;
    // Yes and then a cancelled save dialog loses nothing: the window stays.
    QTest::newRow("yes, dialog cancelled") << Answer::Yes << false << true << false;
}

void tst_frmMDI::closePromptAnswers() {
    QFETCH(Answer, answer);
    QFETCH(bool, saveChosen);
    QFETCH(bool, staysOpen);
    QFETCH(bool, fileWritten);
    TestServices t;
    frmMDI mdi(t.services);
    mdi.Load();
    frmNotePad* window = mdi.NewDocument();
    typeInto(window, QStringLiteral("abc"));
    // Queued before closeWindow because the prompt is shown during that call.
    t.messages.answers.enqueue(answer);
    const QString target = t.path(QStringLiteral("page.html"));
    // Only when primed does the save dialog return a name. Otherwise the Yes row goes on to a save
    // dialog that returns nothing.
    if (saveChosen)
        t.dialogs.acceptSave(target);

    window->closeWindow();

    QCOMPARE(t.messages.shown.size(), 1);
    const auto& box = t.messages.shown.first();
    QCOMPARE(box.text,
             QStringLiteral("[無題:2]\r\nこのﾌｧｲﾙには変更があります。\r\n保存しますか ?"));
    QCOMPARE(box.title, QStringLiteral("Velmora"));
    QCOMPARE(box.icon, MessageBoxes::Icon::Question);
    QCOMPARE(box.buttons, MessageBoxes::Buttons::YesNoCancel);
    // Document 2 is the one under test, because document 1 is the page Load opened.
    QCOMPARE(mdi.documents().isOpen(2), staysOpen);
    QCOMPARE(QFile::exists(target), fileWritten);
    if (answer == Answer::Yes)
        QCOMPARE(t.dialogs.saveRequests.first().proposedName, QStringLiteral("無題.html"));
    if (staysOpen)
        QVERIFY(mdi.documents().document(2)->isModified());
}

void tst_frmMDI::programCloseStopsAtCancel() {
    TestServices t;
    frmMDI mdi(t.services);
    mdi.Load();
    typeInto(mdi.documents().document(1), QStringLiteral("one"));
    typeInto(mdi.NewDocument(), QStringLiteral("two"));
    const QString saved = t.path(QStringLiteral("one.html"));
    // Answers are used in order: Yes for document 1, saved through the primed dialog to one.html,
    // then Cancel for document 2, which stops the whole close.
    t.messages.answers.enqueue(Answer::Yes);
    t.messages.answers.enqueue(Answer::Cancel);
    t.dialogs.acceptSave(saved);

    QVERIFY(!mdi.close());

    QCOMPARE(t.messages.shown.size(), 2);
    // The first answer has been carried out; both documents stay open.
    QVERIFY(QFile::exists(saved));
    QCOMPARE(mdi.documents().openDocuments().size(), 2);
    QVERIFY(!mdi.documents().document(1)->isModified());
    QVERIFY(mdi.documents().document(2)->isModified());
    // A cancelled program close leaves the window accepting drops.
    QVERIFY(mdi.acceptDrops());
    // Nothing was stored: the program did not close.
    QCOMPARE(t.settings.ReadSetting(SettingsKeys::MainForm, QStringLiteral("Top")), QString());
}

void tst_frmMDI::programCloseRemovesThePreviewFolder() {
    TestServices t;
    frmMDI mdi(t.services);
    mdi.Load();
    // Called twice to check that the folder is made once and then reused.
    const QString folder = mdi.previewFolder();
    QCOMPARE(mdi.previewFolder(), folder);
    QFile preview(folder + QStringLiteral("/page.html"));
    QVERIFY(preview.open(QIODevice::WriteOnly));
    preview.close();
    typeInto(mdi.documents().document(1), QStringLiteral("x"));

    // Cancel at the document prompt must keep the preview folder. A later close answered No must
    // remove it together with the file inside.
    t.messages.answers.enqueue(Answer::Cancel);
    QVERIFY(!mdi.close());
    QVERIFY(QFileInfo::exists(folder));

    t.messages.answers.enqueue(Answer::No);
    QVERIFY(mdi.close());
    QVERIFY(!QFileInfo::exists(folder));
}

void tst_frmMDI::editorFontFollowsTheSettings() {
    TestServices t;
    {
        frmMDI mdi(t.services);
        mdi.Load();
        const QPlainTextEdit* text = mdi.documents().document(1)->Text1();
        QCOMPARE(text->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(text->font().pointSizeF(), 9.75);
        QCOMPARE(text->palette().color(QPalette::Base), QColor(Qt::white));
    }
    const auto store = [&](const char* name, const char* value) {
        t.settings.WriteSetting(SettingsKeys::Product, QString::fromLatin1(name),
                                QString::fromLatin1(value));
    };
    // Values are stored as strings, as the settings hold them; bold is the text "True".
    store("FontName", "IPAGothic");
    store("FontSize", "12");
    store("FontBold", "True");
    store("ForeColor", "255");      // red
    store("BackColor", "15790320"); // 0xF0F0F0
    frmMDI mdi(t.services);
    mdi.Load();
    const QPlainTextEdit* text = mdi.documents().document(1)->Text1();
    QCOMPARE(text->font().family(), QStringLiteral("IPAGothic"));
    QCOMPARE(text->font().pointSizeF(), 12.0);
    QVERIFY(text->font().bold());
    QVERIFY(!text->font().italic());
    QCOMPARE(text->palette().color(QPalette::Text), QColor(255, 0, 0));
    QCOMPARE(text->palette().color(QPalette::Base), QColor(0xF0, 0xF0, 0xF0));
}

void tst_frmMDI::programCloseStoresPlacementOnlyInNormalState() {
    {
        TestServices t;
        frmMDI mdi(t.services);
        mdi.Load();
        // Worked case: left 45 px × 15 = "675" twips, width 640 px × 15 = "9600".
        mdi.move(45, 30);
        mdi.resize(640, 480);
        QVERIFY(mdi.close());
        QCOMPARE(t.settings.ReadPlacement(SettingsKeys::MainForm).left, QStringLiteral("675"));
        QCOMPARE(t.settings.ReadPlacement(SettingsKeys::MainForm).width, QStringLiteral("9600"));
    }
    {
        TestServices t;
        frmMDI mdi(t.services);
        mdi.Load();
        // A maximised window stores no placement at close, so Top reads back empty.
        mdi.showMaximized();
        QVERIFY(mdi.close());
        QCOMPARE(t.settings.ReadPlacement(SettingsKeys::MainForm).top, QString());
    }
}

void tst_frmMDI::dropOpensFilesInOrderAndStopsAtOversized() {
    TestServices t;
    frmMDI mdi(t.services);
    mdi.Load();
    const QString first = t.path(QStringLiteral("first.html"));
    const QString big = t.path(QStringLiteral("big.html"));
    const QString third = t.path(QStringLiteral("third.html"));
    writeFile(first, 10);
    // The 65001-byte file must be refused as too big, while the 10-byte files open.
    writeFile(big, 65001);
    writeFile(third, 10);

    QMimeData mime;
    mime.setUrls(
        {QUrl::fromLocalFile(first), QUrl::fromLocalFile(big), QUrl::fromLocalFile(third)});
    // The drag-enter must be accepted, or the drop would not be delivered as a drop the window
    // takes.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&mdi, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&mdi, &drop);
    // The files open after the drop has returned, so no message box holds
    // the file manager's drag.
    QCOMPARE(captions(mdi), QStringList{"無題:1"});
    QVERIFY(t.messages.shown.isEmpty());
    // QTRY_COMPARE lets the event loop run the deferred opening. Opening stops at the oversized
    // file, so third.html does not open here.
    QTRY_COMPARE(captions(mdi), (QStringList{"無題:1", "first.html"}));
    QCOMPARE(t.messages.shown.size(), 1);
    QCOMPARE(t.messages.shown[0].text,
             QStringLiteral("このﾌｧｲﾙのｻｲｽﾞは大きすぎて読み込めません。\r\n") + big);
    QCOMPARE(t.messages.shown[0].title, QStringLiteral("ﾌｧｲﾙｵｰﾌﾟﾝ"));
    QCOMPARE(t.messages.shown[0].icon, MessageBoxes::Icon::Exclamation);
    // Only the file that opened is recorded as the most recent file.
    QCOMPARE(t.settings.ReadSetting(SettingsKeys::RecentFiles, QStringLiteral("RecentFile1")),
             first);

    // A later drop opens normally.
    mdi.documents().openFiles({third}, OpenSource::Drop);
    QCOMPARE(captions(mdi).last(), QStringLiteral("third.html"));
}

void tst_frmMDI::documentMenuBarReplacesTheMainOne() {
    TestServices t;
    frmMDI mdi(t.services);
    mdi.Load();
    frmNotePad* window = mdi.documents().document(1);
    // While a document is open, its own menu bar is shown in place of the main window's.
    QCOMPARE(mdi.currentMenuBar(), window->menuBar());
    QVERIFY(action(window->menuBar(), "mnuFSaveAs"));
    QVERIFY(action(window->menuBar(), "mnuWCascade"));

    window->closeWindow();
    // With no document left, the main window's own menu bar comes back. It has Open but no Save
    // As.
    QMenuBar* own = mdi.currentMenuBar();
    QVERIFY(own);
    QVERIFY(action(own, "mnuFOpen"));
    QVERIFY(!action(own, "mnuFSaveAs"));

    // The main window's Exit is its own: it closes without storing anything.
    action(own, "mnuFExit")->trigger();
    QVERIFY(!mdi.isVisible());
    QCOMPARE(t.settings.ReadSetting(SettingsKeys::MainForm, QStringLiteral("Top")), QString());
}

void tst_frmMDI::documentMenusReachTheirDialogs() {
    TestServices t;
    // UBound 1 with a single UserTags1 entry makes one registered tag.
    t.settings.WriteSetting(SettingsKeys::UserTags, QStringLiteral("UBound"), QStringLiteral("1"));
    t.settings.WriteSetting(SettingsKeys::UserTags, QStringLiteral("UserTags1"),
                            QStringLiteral("<B>|</B>"));
    frmMDI mdi(t.services);
    mdi.Load();
    // A new window gets the registered tags read at start-up.
    frmNotePad* window = mdi.NewDocument();
    QAction* tag = action(window->menuBar(), "mnuLUserTag1");
    QVERIFY(tag);
    // The stored "|" is expected to appear as "～" in the menu item's text.
    QCOMPARE(tag->text(), QStringLiteral("<B>～</B>"));

    window->Text1()->selectAll();
    // Registered before trigger because the dialog runs modally inside the trigger call.
    WhenModalShown(QStringLiteral("frmStyle"), [](QWidget* dialog) {
        dialog->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    });
    action(window->menuBar(), "mnuObjDialog")->trigger();
    QVERIFY(window->text().startsWith(QStringLiteral("<TABLE BORDER=2>\n    <TR>\n")));
    QCOMPARE(statusText(mdi), QStringLiteral("変更"));

    // The About box is just closed; the test only checks that the menu reaches it without hanging.
    WhenModalShown(QStringLiteral("frmAbout"), [](QWidget* about) { about->close(); });
    action(window->menuBar(), "mnuAbout")->trigger();
}

// The preferences' typing aids take effect in the documents already open on
// OK, and not on Cancel.
void tst_frmMDI::typingAidChoicesReachEveryOpenDocument() {
    TestServices t;
    frmMDI mdi(t.services);
    mdi.Load();
    frmNotePad* first = mdi.documents().document(1);
    frmNotePad* second = mdi.NewDocument();
    // Clears, focuses and types "<P>" as real key events so the auto-close aid can act, then
    // returns the resulting text.
    const auto typeStartTag = [](frmNotePad* window) {
        window->Text1()->clear();
        window->Text1()->setFocus();
        QTest::keyClicks(window->Text1(), QStringLiteral("<P>"));
        return window->text();
    };
    // Auto-close is on by default: typing the start tag adds its end tag.
    QCOMPARE(typeStartTag(first), QStringLiteral("<P></P>"));

    // Opens the preferences from the second document's menu, sets the check box, and presses the
    // named button inside the modal callback.
    const auto setAutoClose = [&](bool on, const char* button) {
        WhenModalShown(QStringLiteral("frmPrep"), [on, button](QWidget* dialog) {
            dialog->findChild<QCheckBox*>(QStringLiteral("chkAutoClose"))->setChecked(on);
            dialog->findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
        });
        action(second->menuBar(), "mnuPrep")->trigger();
    };
    // Cancel leaves auto-close on even though the box was unticked.
    setAutoClose(false, "cmdCancel");
    QCOMPARE(typeStartTag(second), QStringLiteral("<P></P>"));
    // OK stores "0" and turns the aid off in both documents, including the first, whose menu was
    // not used.
    setAutoClose(false, "cmdOK");
    QCOMPARE(t.settings.ReadSetting(SettingsKeys::Product, QStringLiteral("AutoClose")),
             QStringLiteral("0"));
    QCOMPARE(typeStartTag(first), QStringLiteral("<P>"));
    QCOMPARE(typeStartTag(second), QStringLiteral("<P>"));
    setAutoClose(true, "cmdOK");
    QCOMPARE(typeStartTag(first), QStringLiteral("<P></P>"));
}

void tst_frmMDI::shortcutsReachOnlyTheActiveDocument() {
    TestServices t;
    frmMDI mdi(t.services);
    mdi.Load();
    // Shortcuts only fire in an active window, so the test waits for activation first.
    QVERIFY(QTest::qWaitForWindowActive(&mdi));
    frmNotePad* second = mdi.NewDocument();
    // Every document's menu bar has Ctrl+N; only the one on show answers.
    QTest::keyClick(second->Text1(), Qt::Key_N, Qt::ControlModifier);
    // Three documents means Ctrl+N made one new document, not one per menu bar that carries the
    // shortcut.
    QCOMPARE(mdi.documents().openDocuments().size(), 3);
    QTest::keyClick(mdi.activeDocument()->Text1(), Qt::Key_S, Qt::ControlModifier);
    // Ctrl+S on the untitled active document asks for a name exactly once.
    QCOMPARE(t.dialogs.saveRequests.size(), 1);
}

void tst_frmMDI::unsavedDocumentsComeBackAfterAnAbruptEnd_data() {
    QTest::addColumn<bool>("restore");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void tst_frmMDI::unsavedDocumentsComeBackAfterAnAbruptEnd() {
    QFETCH(bool, restore);
    TestServices t;
    // Recovery copies of this case only.
    qputenv("XDG_DATA_HOME", QFile::encodeName(t.path(QStringLiteral("data"))));
    const QString path = t.path(QStringLiteral("page.html"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<P>\x82\xA0</P>\r\n"); // "あ" in CP932
    file.close();
    {
        // A run that ends without closing: its copies stay behind.
        frmMDI crashed(t.services);
        crashed.Load({path});
        frmNotePad* opened = crashed.documents().document(1);
        typeInto(opened, QStringLiteral("x"));
        typeInto(crashed.NewDocument(), QStringLiteral("untitled text"));
        // Copies are written at once instead of waiting for the keeper to write them on its own.
        for (frmNotePad* window : crashed.documents().openDocuments())
            QVERIFY(recoveryKeeperOf(window)->writeNow());
    }

    frmMDI mdi(t.services);
    mdi.Load();
    // Queued before offerRecovery, which asks during the call.
    t.messages.answers.enqueue(restore ? Answer::Yes : Answer::No);
    mdi.offerRecovery();
    QCOMPARE(t.messages.shown.size(), 1);
    // The count of 2 is the edited file plus the untitled document.
    QCOMPARE(t.messages.shown[0].text,
             QStringLiteral("前回 Velmora が正しく終了しなかったため、保存されていない文書が 2 "
                            "件あります。復元しますか ?"));
    if (!restore) {
        QCOMPARE(captions(mdi), QStringList{"無題:1"});
        // After No, a further start must raise no box: shown stays at one, so the copies were
        // deleted.
        frmMDI again(t.services);
        again.Load();
        again.offerRecovery();
        QCOMPARE(t.messages.shown.size(), 1); // the copies are gone
        return;
    }
    // The restored documents take the place of the untouched first page.
    QCOMPARE(captions(mdi), (QStringList{"page.html", "無題:2"}));
    for (frmNotePad* window : mdi.documents().openDocuments())
        QVERIFY(window->isModified());
    frmNotePad* page = mdi.documents().openDocuments().first();
    // The file's CP932 bytes are decoded, its CRLF is read as "\n", and the typed "x" follows.
    QCOMPARE(page->text(), QStringLiteral("<P>あ</P>\nx"));
    QVERIFY(mdi.documents().openDocuments().last()->text().endsWith(
        QStringLiteral("</HTML>\nuntitled text")));
    // Save writes the original file in its own encoding.
    QVERIFY(page->Save());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Saved in CP932 with CRLF line breaks, and the last line also ends in CRLF.
    QCOMPARE(file.readAll(), QByteArray("<P>\x82\xA0</P>\r\nx\r\n"));
}

void tst_frmMDI::aRunningProgramKeepsItsOwnCopies() {
    TestServices t;
    qputenv("XDG_DATA_HOME", QFile::encodeName(t.path(QStringLiteral("data"))));
    frmMDI first(t.services);
    first.Load();
    typeInto(first.documents().document(1), QStringLiteral("mine"));
    QVERIFY(recoveryKeeperOf(first.documents().document(1))->writeNow());

    // Started while the first window is still alive. Its recovery check must not offer the first
    // window's copies.
    frmMDI second(t.services);
    second.Load();
    second.offerRecovery();
    QVERIFY(t.messages.shown.isEmpty());
}

void tst_frmMDI::statusBarShowsEncodingAndCaret() {
    TestServices t;
    frmMDI mdi(t.services);
    mdi.Load();
    const auto label = [&mdi](const char* name) {
        return mdi.findChild<QLabel*>(QLatin1String(name))->text();
    };
    // Default status for a new untitled page.
    QCOMPARE(label("EncodingStatus"), QStringLiteral("Shift_JIS  CRLF"));
    QPlainTextEdit* text = mdi.documents().document(1)->Text1();
    text->setPlainText(QStringLiteral("a\n𠮷b"));
    QTextCursor cursor = text->textCursor();
    cursor.movePosition(QTextCursor::End);
    text->setTextCursor(cursor);
    // A surrogate pair is one character. The label follows once the typed
    // character is on the screen.
    QTRY_COMPARE(label("CaretStatus"), QStringLiteral("2 行 : 3 桁"));
    // The reader's count follows once typing pauses.
    QTRY_COMPARE(label("CharacterCountStatus"), QStringLiteral("本文 3 字"));
    // Converting saves: the untitled page gets its name first.
    t.dialogs.acceptSave(t.path(QStringLiteral("page.html")));
    // The conversion saves, so the primed dialog supplies the name. The second field true is what
    // the label shows as BOM.
    QVERIFY(mdi.documents().document(1)->convertTo({TextEncoding::Utf8, true}));
    QCOMPARE(label("EncodingStatus"), QStringLiteral("UTF-8 BOM  CRLF"));
    // Its undo brings the encoding back, and the label follows.
    text->undo();
    QCOMPARE(label("EncodingStatus"), QStringLiteral("Shift_JIS  CRLF"));
}

void tst_frmMDI::optionsFollowTheSharedStateInEveryWindow() {
    TestServices t;
    frmMDI mdi(t.services);
    mdi.Load();
    frmNotePad* a = mdi.documents().document(1);
    frmNotePad* b = mdi.NewDocument();
    QAction* highlightA = action(a->menuBar(), "mnuOHighlight");
    QAction* highlightB = action(b->menuBar(), "mnuOHighlight");
    QAction* lineNumbersB = action(b->menuBar(), "mnuOLineNumbers");
    QVERIFY(highlightA->isChecked());
    QVERIFY(highlightB->isChecked());

    // No menu is opened: the marks follow the state, so a shortcut, a screen
    // reader or trigger() sees what is.
    highlightA->trigger();
    QVERIFY(!mdi.viewOptions().highlight());
    QVERIFY(!highlightB->isChecked());
    QVERIFY(!action(mdi.menuWidget(), "mnuOHighlight")->isChecked());
    highlightB->trigger();
    QVERIFY(mdi.viewOptions().highlight());
    QVERIFY(highlightA->isChecked());
    QVERIFY(highlightB->isChecked());

    lineNumbersB->trigger();
    QVERIFY(!mdi.viewOptions().lineNumbers());
    QVERIFY(!action(a->menuBar(), "mnuOLineNumbers")->isChecked());
    // A window made later starts with the marks as they are.
    QVERIFY(!action(mdi.NewDocument()->menuBar(), "mnuOLineNumbers")->isChecked());
}

void tst_frmMDI::decorationsFollowTheViewOptions_data() {
    // The ViewSwitch is stored as an int and cast back in the test.
    QTest::addColumn<int>("which"); // a ViewSwitch
    QTest::newRow("colours") << int(ViewSwitch::Highlight);
    QTest::newRow("line numbers") << int(ViewSwitch::LineNumbers);
    QTest::newRow("wide spaces") << int(ViewSwitch::WideSpaces);
    QTest::newRow("page check marks") << int(ViewSwitch::CheckPane);
}

// Every open window follows the switch at once, and a window made later
// starts as the switch stands; a closed window is no longer reached.
void tst_frmMDI::decorationsFollowTheViewOptions() {
    QFETCH(int, which);
    const auto view = ViewSwitch(which);
    TestServices t;
    frmMDI mdi(t.services);
    mdi.Load();
    // The start state is read from the options, not assumed, so every switch's own default is
    // covered.
    const bool initially = mdi.viewOptions().isOn(view);
    frmNotePad* a = mdi.documents().document(1);
    frmNotePad* b = mdi.NewDocument();
    QCOMPARE(shows(a, view), initially);
    QCOMPARE(shows(b, view), initially);

    mdi.viewOptions().setOn(view, !initially);
    QCOMPARE(shows(a, view), !initially);
    QCOMPARE(shows(b, view), !initially);
    frmNotePad* later = mdi.NewDocument();
    QCOMPARE(shows(later, view), !initially);

    mdi.viewOptions().setOn(view, initially);
    for (const frmNotePad* window : {a, b, later})
        QCOMPARE(shows(window, view), initially);

    // The QPointer turns null once the editor is deleted. QTRY_VERIFY waits for that, so the next
    // setOn runs after b is really gone and must reach only a and later.
    const QPointer<QPlainTextEdit> closed(b->Text1());
    b->closeWithoutAsking();
    QTRY_VERIFY(!closed);
    mdi.viewOptions().setOn(view, !initially);
    QCOMPARE(shows(a, view), !initially);
    QCOMPARE(shows(later, view), !initially);
}

void tst_frmMDI::toolbarSwitchIsOneStateForEveryWindow() {
    TestServices t;
    frmMDI mdi(t.services);
    mdi.Load();
    frmNotePad* a = mdi.documents().document(1);
    frmNotePad* b = mdi.NewDocument();
    // One toolbar serves every document. Switching it off from b's menu must also uncheck a's
    // item.
    QVERIFY(mdi.toolbar()->isVisible());
    action(b->menuBar(), "mnuOToolbar")->trigger();
    QVERIFY(!mdi.toolbar()->isVisible());
    QVERIFY(!action(a->menuBar(), "mnuOToolbar")->isChecked());

    // With every document closed, the main window's own item says the same.
    a->closeWindow();
    b->closeWindow();
    QAction* own = action(mdi.currentMenuBar(), "mnuOToolbar");
    QVERIFY(!own->isChecked());
    own->trigger();
    QVERIFY(mdi.toolbar()->isVisible());
    // After the last document closes, the rows still count as hidden even with the toolbar shown
    // again.
    QVERIFY(mdi.ToolbarRowsHidden());
    // Not stored: the next start shows the toolbar whatever this run did.
    own->trigger();
    frmMDI next(t.services);
    next.Load();
    QVERIFY(next.toolbar()->isVisible());
}

void tst_frmMDI::reopenItemsFollowTheFile() {
    TestServices t;
    frmMDI mdi(t.services);
    mdi.Load();
    frmNotePad* window = mdi.documents().document(1);
    QAction* reopen = action(window->menuBar(), "mnuReopen1");
    QAction* utf8 = action(window->menuBar(), "mnuConvert4");
    // Nothing to reopen while untitled.
    QVERIFY(!reopen->isEnabled());
    QVERIFY(!utf8->isChecked());
    t.dialogs.acceptSave(t.path(QStringLiteral("page.html")));
    QVERIFY(window->saveAs());
    QVERIFY(reopen->isEnabled());
    QVERIFY(window->convertTo({TextEncoding::Utf8, false}));
    QVERIFY(utf8->isChecked());
}

void tst_frmMDI::windowListNumbersTheFirstNine() {
    TestServices t;
    frmMDI mdi(t.services);
    mdi.Load();
    // Ten more documents make eleven in all.
    for (int i = 2; i <= 11; ++i)
        mdi.NewDocument();
    QMenu* windowMenu =
        mdi.activeDocument()->menuBar()->findChild<QMenu*>(QStringLiteral("mnuWindow"));
    // The list is made when the menu opens.
    Q_EMIT windowMenu->aboutToShow();
    QStringList listed;
    for (QAction* item : windowMenu->actions()) {
        // Only document entries carry "無題", so this skips the menu's other items.
        if (item->text().contains(QStringLiteral("無題")))
            listed.append(item->text());
    }
    QCOMPARE(listed.size(), 11);
    QCOMPARE(listed[0], QStringLiteral("&1 無題:1"));
    QCOMPARE(listed[8], QStringLiteral("&9 無題:9"));
    // No second "&1" for the tenth window on.
    QCOMPARE(listed[9], QStringLiteral("10 無題:10"));
    QCOMPARE(listed[10], QStringLiteral("11 無題:11"));
    // The last item is the newest document, which is the active one, and it carries the check.
    QVERIFY(windowMenu->actions().last()->isChecked());
}

void tst_frmMDI::ctrlF4ClosesTheActiveDocument() {
    TestServices t;
    frmMDI mdi(t.services);
    mdi.Load();
    QVERIFY(QTest::qWaitForWindowActive(&mdi));
    frmNotePad* second = mdi.NewDocument();
    // The document menu's Close item carries Ctrl+F4.
    QCOMPARE(action(second->menuBar(), "mnuClose")->shortcut(),
             QKeySequence(Qt::CTRL | Qt::Key_F4));
    // Closes the active second document and leaves only the first.
    QTest::keyClick(second->Text1(), Qt::Key_F4, Qt::ControlModifier);
    QCOMPARE(captions(mdi), QStringList{"無題:1"});
    // A modified document asks first, as any close does.
    typeInto(mdi.activeDocument(), QStringLiteral("x"));
    // Cancel at the prompt keeps the modified document open.
    t.messages.answers.enqueue(Answer::Cancel);
    QTest::keyClick(mdi.activeDocument()->Text1(), Qt::Key_F4, Qt::ControlModifier);
    QCOMPARE(t.messages.shown.size(), 1);
    QCOMPARE(captions(mdi), QStringList{"無題:1"});
}

void tst_frmMDI::editorFontFollowsThePreferencesInEveryWindow() {
    TestServices t;
    frmMDI mdi(t.services);
    mdi.Load();
    mdi.NewDocument();
    t.settings.WriteSetting(SettingsKeys::Product, QStringLiteral("FontName"),
                            QStringLiteral("IPAGothic"));
    // What the preferences dialog's OK does once it has stored the font.
    mdi.viewOptions().editorFontStored();
    for (frmNotePad* window : mdi.documents().openDocuments())
        QCOMPARE(window->Text1()->font().family(), QStringLiteral("IPAGothic"));
}

// QTEST_MAIN makes the QApplication that widgets need, then runs the slots in declaration order.
QTEST_MAIN(tst_frmMDI)
#include "tst_frmmdi.moc"
