/*
 * Drives find in files end to end through the main window. Each test builds a Program, which holds
 * the test services, a loaded MDI window and a temporary copy of the fixture site. The test then
 * opens the dialog from the active document's menu, fills its fields and clicks its buttons.
 * Results are read back from the pane's tree and status label, from the message boxes the test
 * services record, and from the files on disk. Because field looks up the dialog through the
 * control on every call, openDialog must come before fill and press.
 */
#include "documents/documentmanager.h"
#include "documents/frmnotepad.h"
#include "findinfiles/findinfilescontrol.h"
#include "findinfiles/findinfilespane.h"
#include "findinfiles/frmfindinfiles.h"
#include "shell/frmmdi.h"
#include "testfiles.h"
#include "testservices.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

const QString Tower = QStringLiteral("東京タワー");
const QString Tree = QStringLiteral("スカイツリー");

// Copies every non-hidden file under from into to, keeping relative paths. mkpath makes the
// subfolders first because QFile::copy does not create them. A failed QVERIFY here returns only
// from this helper.
void copyFolder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).path());
        QVERIFY(QFile::copy(source, target));
    }
}

// Members are built in declaration order, so t exists before mdi takes its services. site is
// removed with the Program.
struct Program {
    TestServices t;
    frmMDI mdi{t.services};
    QTemporaryDir site;

    Program() {
        mdi.Load();
        // The search runs on this copy, so replacing never changes the fixtures that later
        // comparisons read.
        copyFolder(fixture("findinfiles/site"), site.path());
    }
    // Looks up the first FindInFilesControl under the window on each call. dialog and field go
    // through it, so they always see the dialog the control holds now.
    FindInFilesControl* control() const { return mdi.findChild<FindInFilesControl*>(); }
    frmFindInFiles* dialog() const { return control()->dialog(); }
    template <typename T> T* field(const char* name) const {
        return dialog()->findChild<T*>(QString::fromLatin1(name));
    }
    // The Edit menu item of the active document.
    void openDialog() {
        QAction* item =
            mdi.activeDocument()->menuBar()->findChild<QAction*>(QStringLiteral("mnuEFindInFiles"));
        QVERIFY(item);
        QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F")));
        item->trigger();
        QVERIFY(dialog() && dialog()->isVisible());
    }
    // The replace field is always set, so an empty replace clears any earlier text. The folder
    // always points at the temporary copy.
    void fill(const QString& find, const QString& replace = {}) {
        field<QLineEdit>("txtFindText")->setText(find);
        field<QLineEdit>("txtReplaceText")->setText(replace);
        field<QLineEdit>("txtFolder")->setText(site.path());
    }
    // Presses a button of the dialog and waits for the search to end.
    bool press(const char* button) {
        // The spy is made before the click so that a finished signal sent during the click is
        // counted. wait gives false after 5000 ms without one.
        QSignalSpy finished(control()->search(), &FolderSearch::finished);
        field<QPushButton>(button)->click();
        return finished.wait(5000);
    }
    QString status() const { return control()->pane()->statusLabel()->text(); }
    // Matches by prefix and returns the first top-level item that fits, or null. For example
    // "eucjp.html  (EUC-JP)" finds that file's group whatever else its text holds.
    QTreeWidgetItem* group(const QString& startsWith) const {
        QTreeWidget* list = control()->pane()->list();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0).startsWith(startsWith))
                return list->topLevelItem(i);
        return nullptr;
    }
    QString path(const char* name) const { return site.filePath(QString::fromLatin1(name)); }
};

} // namespace

class tst_FindInFilesPane : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void searchListsTheMatchesAndEnterShowsOne();
    void replaceAllAsksThenReplacesInWindowsAndFiles();
    void cancelStopsARunningSearch();
    void anInvalidExpressionShowsQtsErrorAndSearchesNothing();
};

// The dialog starts with the default file types; 検索 fills the pane with
// each file (path and encoding) and its lines, ends with the count, keeps
// the choices for next time, and Enter on a line opens the page with the
// match selected.
void tst_FindInFilesPane::searchListsTheMatchesAndEnterShowsOne() {
    Program p;
    p.openDialog();
    QCOMPARE(p.dialog()->windowTitle(), QStringLiteral("ﾌｧｲﾙから検索"));
    QCOMPARE(p.field<QLineEdit>("txtFileTypes")->text(),
             QStringLiteral("*.html;*.htm;*.shtml;*.css;*.js;*.txt"));
    QVERIFY(p.field<QCheckBox>("chkSubfolders")->isChecked());
    QVERIFY(!p.field<QPushButton>("cmdReplaceAll")->isEnabled());
    p.fill(Tower);
    QVERIFY(p.press("cmdFind"));
    // Six pages with three matches each give the 18.
    QCOMPARE(p.status(), QStringLiteral("6 個のﾌｧｲﾙで 18 個見つかりました。"));
    QVERIFY(!p.control()->pane()->cancelButton()->isVisible());
    QTreeWidgetItem* euc = p.group(QStringLiteral("eucjp.html  (EUC-JP)"));
    QVERIFY(euc);
    QCOMPARE(euc->childCount(), 3);
    // Child 1 is the second of the three matches, shown with its line number 3 and the whole line.
    QCOMPARE(euc->child(1)->text(0), QStringLiteral("3: <p>東京タワーの案内 Tokyo</p>"));
    QVERIFY(p.group(QStringLiteral("sub/utf8bom.css  (UTF-8)")));
    // image.html is the one file listed as not text rather than searched.
    QTreeWidgetItem* skipped = p.group(QStringLiteral("検索しなかったﾌｧｲﾙ (1)"));
    QVERIFY(skipped);
    QCOMPARE(skipped->child(0)->text(0), QStringLiteral("image.html: ﾃｷｽﾄではありません。"));
    // Reading the settings back shows the find text and folder were stored for the next opening of
    // the dialog.
    QCOMPARE(readStoredQuery(p.t.settings).findText, Tower);
    QCOMPARE(readStoredQuery(p.t.settings).folder, p.site.path());

    QTreeWidget* list = p.control()->pane()->list();
    list->setCurrentItem(euc->child(1));
    QTest::keyClick(list, Qt::Key_Return);
    frmNotePad* page = p.mdi.activeDocument();
    QVERIFY(page);
    QCOMPARE(QFileInfo(page->file().path), QFileInfo(p.path("eucjp.html")));
    QCOMPARE(page->Text1()->textCursor().selectedText(), Tower);
    // blockNumber counts from zero, so block 2 is the line listed as 3.
    QCOMPARE(page->Text1()->textCursor().blockNumber(), 2);
}

// すべて置換 asks first; いいえ changes nothing. After はい a page open in a
// window, modified, is replaced there as one undo step and left unsaved (its
// file untouched), and the other pages are written as iconv wrote the
// replaced pages.
void tst_FindInFilesPane::replaceAllAsksThenReplacesInWindowsAndFiles() {
    Program p;
    // Opening utf8.htm and typing an extra match leaves one page whose window differs from its
    // file.
    frmNotePad* open = p.mdi.documents().openFile(p.path("utf8.htm"), OpenSource::Dialog);
    QVERIFY(open);
    open->Text1()->moveCursor(QTextCursor::End);
    open->Text1()->insertPlainText(QStringLiteral("<p>東京タワー</p>\n"));
    const QString typed = open->text();
    QVERIFY(open->isModified());
    p.openDialog();
    p.fill(Tower, Tree);

    // The queued answer is taken by the confirmation box. With No, neither the disk nor the window
    // may change.
    p.t.messages.answers.enqueue(MessageBoxes::Answer::No);
    QVERIFY(p.press("cmdReplaceAll"));
    QCOMPARE(p.t.messages.shown.size(), 1);
    const auto& asked = p.t.messages.shown[0];
    QCOMPARE(asked.text, QStringLiteral("6 個のﾌｧｲﾙで 18 個の項目を置換します。よろしいですか ?"));
    QCOMPARE(asked.title, QStringLiteral("Velmora"));
    QCOMPARE(asked.icon, MessageBoxes::Icon::Question);
    QCOMPARE(asked.buttons, MessageBoxes::Buttons::YesNo);
    QCOMPARE(readAll(p.path("sjis.html")), readAll(fixture("findinfiles/site/sjis.html")));
    QCOMPARE(open->text(), typed);

    p.t.messages.answers.enqueue(MessageBoxes::Answer::Yes);
    QVERIFY(p.press("cmdReplaceAll"));
    QCOMPARE(p.t.messages.shown.size(), 2);
    QCOMPARE(open->text(), QString(typed).replace(Tower, Tree));
    QVERIFY(open->isModified());
    // The open page is replaced only in its window, so its file still equals the fixture.
    QCOMPARE(readAll(p.path("utf8.htm")), readAll(fixture("findinfiles/site/utf8.htm")));
    for (const char* name :
         {"sjis.html", "eucjp.html", "iso2022jp.txt", "utf16.txt", "sub/utf8bom.css"})
        QCOMPARE(readAll(p.path(name)), readAll(fixture("findinfiles/replaced/") + name));
    // The count is 19: 18 matches in the files plus the one typed into the open window.
    QCOMPARE(p.status(), QStringLiteral("6 個のﾌｧｲﾙで 19 個の項目を置換しました。"));
    QVERIFY(p.group(QStringLiteral("置換したﾌｧｲﾙ (6)")));

    // A single undo restores the typed text, so the window's replacement was one undo step.
    open->Text1()->undo();
    QCOMPARE(open->text(), typed);
}

// While the search runs the pane counts the files and offers ｷｬﾝｾﾙ, which
// ends it.
void tst_FindInFilesPane::cancelStopsARunningSearch() {
    Program p;
    // 3000 pages of 10000 bytes each keep the search running long enough to cancel it mid-way.
    for (int i = 0; i < 3000; ++i)
        writeAll(p.site.filePath(QStringLiteral("p%1.html").arg(i)),
                 QByteArray(10000, 'x') + "<p>東京タワー</p>\n");
    p.openDialog();
    p.fill(Tower);
    QSignalSpy finished(p.control()->search(), &FolderSearch::finished);
    p.field<QPushButton>("cmdFind")->click();
    FindInFilesPane* pane = p.control()->pane();
    QVERIFY(pane->cancelButton()->isVisible());
    // 3008 counts the 3000 written pages plus the site's own files.
    const QRegularExpression counting(QStringLiteral("^\\d+ / 3008 ﾌｧｲﾙ$"));
    // The first batch comes at once.
    while (!counting.match(pane->statusLabel()->text()).hasMatch() && finished.isEmpty())
        QCoreApplication::processEvents();
    // Nothing has finished yet, so the cancel below hits a running search.
    QVERIFY(finished.isEmpty());
    pane->cancelButton()->click();
    QVERIFY(finished.wait(5000));
    // The summary travels as the first argument of finished.
    QVERIFY(finished[0][0].value<FolderSearchSummary>().cancelled);
    QVERIFY(p.status().startsWith(QStringLiteral("検索を中止しました。")));
    QVERIFY(!pane->cancelButton()->isVisible());
}

// A regular expression with an unclosed group must fail before any search begins.
void tst_FindInFilesPane::anInvalidExpressionShowsQtsErrorAndSearchesNothing() {
    Program p;
    p.openDialog();
    p.fill(QStringLiteral("東京("));
    p.field<QCheckBox>("chkRegularExpression")->setChecked(true);
    // The button is clicked directly because no search starts, so no finished signal would come
    // for press to wait on.
    p.field<QPushButton>("cmdFind")->click();
    QCOMPARE(p.t.messages.shown.size(), 1);
    // The message shows Qt's own error string for the same pattern.
    QCOMPARE(p.t.messages.shown[0].text, QRegularExpression(QStringLiteral("東京(")).errorString());
    QCOMPARE(p.t.messages.shown[0].title, QStringLiteral("Velmora"));
    QCOMPARE(p.t.messages.shown[0].buttons, MessageBoxes::Buttons::Ok);
    QVERIFY(!p.control()->search()->isRunning());
    // No pane is created when the plan is rejected.
    QVERIFY(!p.control()->pane());
}

// QTEST_MAIN creates a QApplication, which the window and dialog widgets need.
QTEST_MAIN(tst_FindInFilesPane)
#include "tst_findinfilespane.moc"
