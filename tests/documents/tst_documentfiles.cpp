/*
 * Checks opening and saving documents through the full main window frmMDI, built on TestServices,
 * whose file dialogs, message boxes and settings are scripted and recorded. Each test queues the
 * answer the next file dialog gives (acceptOpen, acceptSave), drives the window, and then checks
 * the files on disk, window titles, modified state, recent-file settings, and the recorded dialog
 * requests and messages. init gives every test fresh services and a freshly loaded main window,
 * which holds one untitled document at the start.
 */
#include "documents/documentmanager.h"
#include "documents/frmnotepad.h"
#include "shell/frmmdi.h"
#include "testfiles.h"
#include "testservices.h"
#include "toolbar/pictoolbar.h"

#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QtTest>

using Answer = MessageBoxes::Answer;

class tst_DocumentFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void sizeLimitInTheOpenDialog_data();
    void sizeLimitInTheOpenDialog();
    void openingThroughTheDialog();
    void unreadableAndBinaryFilesOpenNoWindow();
    void saveAddsTheLineEndOnlyWhenMissing();
    void saveGoesToTheDocumentsOwnFile();
    void saveAsAndToolbarSaveListTheFile();
    void failedSaveKeepsTheDocumentModified();
    void recentFilesAfterOpeningFiveFiles();
    void recentEntryOverTheLimitIsRefused();
    void aFileAlreadyOpenIsShownNotOpenedTwice();

private:
    // The toolbar's save button, as the toolbar asks for it.
    void pressToolbarSave() {
        // Emits the toolbar's request directly, the same signal the save button sends.
        Q_EMIT mdi->toolbar()->commandRequested({ToolbarCommand::Kind::Save, 0});
    }

    std::unique_ptr<TestServices> t;
    std::unique_ptr<frmMDI> mdi;
};

void tst_DocumentFiles::init() {
    // The old window goes first because it was built on the old services, which must still exist
    // while it is destroyed.
    mdi.reset();
    t = std::make_unique<TestServices>();
    mdi = std::make_unique<frmMDI>(t->services);
    mdi->Load();
}

void tst_DocumentFiles::sizeLimitInTheOpenDialog_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("opens");
    // 65000 bytes is the largest file that opens; one byte more is refused.
    QTest::newRow("65000") << 65000 << true;
    QTest::newRow("65001") << 65001 << false;
}

void tst_DocumentFiles::sizeLimitInTheOpenDialog() {
    QFETCH(int, size);
    QFETCH(bool, opens);
    const QString path = t->path(QStringLiteral("size.html"));
    writeAll(path, QByteArray(size, 'a'));
    t->dialogs.acceptOpen(path);
    mdi->OpenWithDialog(mdi.get());
    // The count includes the untitled document the window starts with.
    QCOMPARE(mdi->documents().openDocuments().size(), opens ? 2 : 1);
    if (!opens) {
        QCOMPARE(t->messages.shown.size(), 1);
        QCOMPARE(t->messages.shown[0].text,
                 QStringLiteral("このﾌｧｲﾙのｻｲｽﾞは大きすぎて読み込めません。"));
        QCOMPARE(t->messages.shown[0].title, QStringLiteral("ﾌｧｲﾙｵｰﾌﾟﾝ"));
    }
}

void tst_DocumentFiles::openingThroughTheDialog() {
    const QString folder = t->path(QStringLiteral("site"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/index.html");
    writeAll(path, "<HTML>\r\n");
    t->dialogs.acceptOpen(path);
    mdi->OpenWithDialog(mdi.get());

    frmNotePad* window = mdi->activeDocument();
    QCOMPARE(window->windowTitle(), QStringLiteral("index.html"));
    QVERIFY(!window->isModified());
    // RecentFile1 holds the newest file.
    QCOMPARE(t->settings.ReadSetting(SettingsKeys::RecentFiles, QStringLiteral("RecentFile1")),
             path);
    // Opening a file makes its folder the current directory.
    QCOMPARE(QDir::currentPath(), folder);
    const auto& request = t->dialogs.openRequests.first();
    QCOMPARE(request.title, QStringLiteral("ﾌｧｲﾙを選んで下さい。"));
    QCOMPARE(request.flags, 0x00281804u);

    // The next dialog starts in that folder and offers the last path again.
    mdi->OpenWithDialog(mdi.get());
    // The next dialog starts in the last file's folder and proposes that file.
    QCOMPARE(t->dialogs.openRequests[1].initialDir, folder);
    QCOMPARE(t->dialogs.openRequests[1].proposedName, path);
    // The recent-files items show in every File menu.
    auto* item = window->menuBar()->findChild<QAction*>(QStringLiteral("mnuRecentFile1"));
    QVERIFY(item->isVisible());
}

void tst_DocumentFiles::unreadableAndBinaryFilesOpenNoWindow() {
    const QString missing = t->path(QStringLiteral("missing.html"));
    // A missing file opens no window; the returned null pointer shows it.
    QVERIFY(!mdi->documents().OpenFileInWindow(missing));
    QCOMPARE(t->messages.shown.last().text,
             QStringLiteral("ﾌｧｲﾙを開くことができません。: ") + missing);
    QCOMPARE(t->messages.shown.last().title, QStringLiteral("ﾌｧｲﾙｵｰﾌﾟﾝ"));

    const QString binary = t->path(QStringLiteral("binary.html"));
    // A NUL byte makes the file binary, and it is refused.
    writeAll(binary, QByteArray("ab\0cd", 5));
    QVERIFY(!mdi->documents().OpenFileInWindow(binary));
    QCOMPARE(t->messages.shown.size(), 2);
    // Only the starting document is left open.
    QCOMPARE(mdi->documents().openDocuments().size(), 1);
}

void tst_DocumentFiles::saveAddsTheLineEndOnlyWhenMissing() {
    frmNotePad* window = mdi->activeDocument();
    const QString path = t->path(QStringLiteral("abc.html"));
    window->setText(QStringLiteral("abc"));
    t->dialogs.acceptSave(path);
    // An untitled document's Save asks for a name, and it adds the missing CRLF.
    window->Save();
    QCOMPARE(readAll(path), QByteArray("abc\r\n"));
    QCOMPARE(window->windowTitle(), QStringLiteral("abc.html"));
    QVERIFY(!window->isModified());
    QVERIFY(t->dialogs.saveRequests.first().proposedName.isEmpty());

    // Saving again does not grow the file.
    window->Save();
    // Content that already ends in a line end gets none added, and a titled document saves without
    // a dialog.
    QCOMPARE(readAll(path), QByteArray("abc\r\n"));
    QCOMPARE(t->dialogs.saveRequests.size(), 1);
}

void tst_DocumentFiles::saveGoesToTheDocumentsOwnFile() {
    const QString folder = t->path(QStringLiteral("a"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/page.html");
    writeAll(path, "old\r\n");
    frmNotePad* window = mdi->documents().OpenFileInWindow(path);
    // Another folder becomes current and gets a file with the same name, which must stay
    // untouched; that proves the save uses the document's full path.
    QDir::setCurrent(t->dir.path()); // another folder is current now
    writeAll(t->path(QStringLiteral("page.html")), "other\r\n");

    window->setText(QStringLiteral("new\n"));
    window->Save();
    // The "\n" is written as "\r\n".
    QCOMPARE(readAll(path), QByteArray("new\r\n"));
    QCOMPARE(readAll(t->path(QStringLiteral("page.html"))), QByteArray("other\r\n"));

    // Save As proposes the document's own file.
    window->saveAs();
    QCOMPARE(t->dialogs.saveRequests.last().proposedName, path);
}

void tst_DocumentFiles::saveAsAndToolbarSaveListTheFile() {
    frmNotePad* window = mdi->NewDocument();
    // The second untitled document is numbered 2.
    QCOMPARE(window->windowTitle(), QStringLiteral("無題:2"));
    const QString path = t->path(QStringLiteral("saved-as.html"));
    t->dialogs.acceptSave(path);
    window->saveAs();
    QCOMPARE(t->dialogs.saveRequests.last().proposedName, QStringLiteral("無題.HTML"));
    QCOMPARE(t->dialogs.saveRequests.last().title,
             QStringLiteral("保存するﾌｧｲﾙ名を決めて下さい。"));
    QCOMPARE(t->settings.ReadSetting(SettingsKeys::RecentFiles, QStringLiteral("RecentFile1")),
             path);

    mdi->NewDocument()->setText(QStringLiteral("toolbar"));
    const QString toolbarPath = t->path(QStringLiteral("toolbar.html"));
    t->dialogs.acceptSave(toolbarPath);
    pressToolbarSave();
    QCOMPARE(t->dialogs.saveRequests.last().proposedName, QStringLiteral("無題.HTML"));
    QCOMPARE(readAll(toolbarPath), QByteArray("toolbar\r\n"));
    QCOMPARE(t->settings.ReadSetting(SettingsKeys::RecentFiles, QStringLiteral("RecentFile1")),
             toolbarPath);
    // A titled document is saved by the toolbar without a dialog.
    pressToolbarSave();
    // Three saves made two dialog requests: Save As and the toolbar save of an untitled document.
    QCOMPARE(t->dialogs.saveRequests.size(), 2);
}

void tst_DocumentFiles::failedSaveKeepsTheDocumentModified() {
    frmNotePad* window = mdi->activeDocument();
    // Typing marks the document modified.
    window->Text1()->insertPlainText(QStringLiteral("x"));
    // The folder does not exist, so writing the file fails.
    const QString impossible = t->path(QStringLiteral("no-such-folder/page.html"));
    t->dialogs.acceptSave(impossible);
    QVERIFY(!window->saveAs());
    QCOMPARE(t->messages.shown.size(), 1);
    QVERIFY(!t->messages.shown[0].text.isEmpty());
    QCOMPARE(t->messages.shown[0].icon, MessageBoxes::Icon::Exclamation);
    // After the failure the title, modified flag and status label still show the unsaved document.
    QCOMPARE(window->windowTitle(), QStringLiteral("無題:1"));
    QVERIFY(window->isModified());
    QCOMPARE(mdi->findChild<QLabel*>(QStringLiteral("UpdateStatus"))->text(),
             QStringLiteral("変更"));
}

void tst_DocumentFiles::recentFilesAfterOpeningFiveFiles() {
    QStringList paths;
    for (const char* name : {"A.html", "B.html", "C.html", "D.html", "E.html"}) {
        paths.append(t->path(QString::fromLatin1(name)));
        writeAll(paths.last(), "x");
        t->dialogs.acceptOpen(paths.last());
        mdi->OpenWithDialog(mdi.get());
    }
    const auto entry = [&](int k) {
        return t->settings.ReadSetting(SettingsKeys::RecentFiles,
                                       QStringLiteral("RecentFile%1").arg(k));
    };
    // Five opens leave four entries, newest first; the first file drops off the list.
    QCOMPARE((QStringList{entry(1), entry(2), entry(3), entry(4)}),
             (QStringList{paths[4], paths[3], paths[2], paths[1]}));
    // Opening a listed file keeps the order.
    t->dialogs.acceptOpen(paths[2]);
    mdi->OpenWithDialog(mdi.get());
    // Reopening a listed file leaves it in its slot instead of moving it to the top.
    QCOMPARE(entry(3), paths[2]);
    QCOMPARE(entry(1), paths[4]);

    // Choosing an entry shows it; it is open already, so no second window.
    const int before = mdi->documents().openDocuments().size();
    // Entry 2 is the fourth file, which is already open, so triggering it activates that window.
    mdi->activeDocument()
        ->menuBar()
        ->findChild<QAction*>(QStringLiteral("mnuRecentFile2"))
        ->trigger();
    QCOMPARE(mdi->documents().openDocuments().size(), before);
    QCOMPARE(mdi->activeDocument()->file().path, paths[3]);
}

void tst_DocumentFiles::recentEntryOverTheLimitIsRefused() {
    const QString path = t->path(QStringLiteral("grown.html"));
    writeAll(path, QByteArray(65001, 'a'));
    // The entry points at a file that is now past the size limit, and opening it through the list
    // is refused with the size message.
    t->settings.WriteSetting(SettingsKeys::RecentFiles, QStringLiteral("RecentFile1"), path);
    mdi->documents().openRecentFile(1);
    QCOMPARE(mdi->documents().openDocuments().size(), 1);
    QCOMPARE(t->messages.shown.last().text,
             QStringLiteral("このﾌｧｲﾙのｻｲｽﾞは大きすぎて読み込めません。"));
}

void tst_DocumentFiles::aFileAlreadyOpenIsShownNotOpenedTwice() {
    const QString path = t->path(QStringLiteral("page.html"));
    writeAll(path, "old\r\n");
    frmNotePad* first = mdi->documents().OpenFileInWindow(path);
    first->Text1()->insertPlainText(QStringLiteral("edit "));
    mdi->NewDocument();
    // Another spelling of the same path.
    frmNotePad* again =
        mdi->documents().OpenFileInWindow(t->dir.path() + QStringLiteral("/./page.html"));
    QCOMPARE(again, first);
    QCOMPARE(mdi->activeDocument(), first);
    // The three windows are the starting document, the opened file and the new one.
    QCOMPARE(mdi->documents().openDocuments().size(), 3);
    // The edit survives, since the file was shown and not read again.
    QVERIFY(first->isModified());
}

QTEST_MAIN(tst_DocumentFiles)
#include "tst_documentfiles.moc"
