#pragma once

#include "common/appservices.h"
#include "documents/documentfile.h"
#include "documents/documenttable.h"
#include "documents/filedialogs.h"
#include "documents/programmenus.h"
#include "documents/recentfiles.h"
#include "editing/findstate.h"
#include "highlight/viewoptions.h"
#include "markup/usertags.h"
#include "recovery/recoverystore.h"
#include "toolbar/toolbarbuttons.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>

#include <memory>
#include <optional>

class ClockTicker;
class FindDialogs;
class PreviewFolder;
class picToolbar;

class frmNotePad;
class CharacterCountLabel;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QSessionManager;
class QStackedWidget;

// The main window: an MDI frame holding every document window, the status
// bar, and the program's start-up and shutdown. It owns what the documents
// share (the recent files, the registered tags, the file dialogs, find) and
// carries out the program's commands that every menu bar offers. Its own
// menu is shown while no document is active; an active document shows its
// own menu bar instead.
class frmMDI : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMDI(const AppServices& services, QWidget* parent = nullptr);
    ~frmMDI() override;

    // Start-up: shows the window (placement restored or centred), opens
    // "無題:1" and starts searching forward. Files named when the program was
    // started (absolute paths) open in place of "無題:1"; it is made only when
    // none of them opens.
    void Load(const QStringList& files = {});
    // Opens each file by the rules of an opened file (size, regular text
    // file, recent list); a refused file does not stop the ones after it.
    // Brings the main window to the front: the files may come from a second
    // start of the program.
    void openFiles(const QStringList& paths);
    // Offers the recovery copies that an earlier run left behind when it
    // ended without closing; restored documents take the place of an
    // untouched "無題:1". Asks nothing once the program is ending.
    void offerRecovery();
    // SIGTERM, SIGHUP and SIGINT write every modified document's recovery
    // copy and end the program. Once per program: the handlers are
    // process-wide.
    void watchTerminationSignals();
    // The exit status once a termination signal has come. A signal that
    // comes before the program's main loop runs (while start-up shows a
    // message) only closes that message, so the program returns this status
    // instead of entering its loop:
    //     if (const auto status = window.terminationStatus()) return *status;
    //     return QApplication::exec();
    std::optional<int> terminationStatus() const { return m_terminationStatus; }

    DocumentTable& documents() { return m_documents; }
    RecentFiles& recentFiles() { return m_recentFiles; }
    UserTags& userTags() { return m_userTags; }
    ViewOptions& viewOptions() { return m_viewOptions; }
    FindState& findState() { return m_findState; }
    FindDialogs& findDialogs() { return *m_find; }
    picToolbar* toolbar() const { return m_toolbar; }
    // The private folder for preview files, made on first use and removed
    // when the program closes.
    QString previewFolder();
    QMdiArea* mdiArea() const { return m_mdiArea; }
    // The menu bar on show: the active document's, or the main window's own.
    QMenuBar* currentMenuBar() const;
    // The active document window, or none.
    frmNotePad* ActiveDocument() const;
    frmNotePad* document(int slot) const;
    QList<frmNotePad*> openDocuments() const;

    // Documents.
    frmNotePad* NewDocument();
    void ShowToolbarRows();
    bool toolbarRowsHidden() const { return m_toolbarRowsHidden; }

    // Files.
    // The file in a document window: the window that has it already, or a
    // new one; none after a message when it cannot be read.
    frmNotePad* OpenFileInWindow(const QString& path);
    void OpenWithDialog(QWidget* owner);
    // The toolbar's Save on the active document.
    void ToolbarSave();
    // Opens the dropped files one by one, in the order given. A file over
    // the size limit is refused, and the files after it are not opened.
    void OpenDroppedFiles(const QStringList& paths);
    void OpenRecentFile(int entry);

    // Window menu.
    void CascadeWindows();
    void TileWindowsHorizontally();
    void ArrangeIcons();

    void ShowAbout();
    // The preferences dialog; after OK every open document takes the stored
    // editor font and colours.
    void showPreferences();
    // Shows the document's page in browser 1 or 2.
    void previewInBrowser(frmNotePad* document, int browser);
    // The main window's own Exit: ends at once, storing nothing.
    void exitAtOnce();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    void buildStatusBar();
    void buildToolbar();
    void runToolbarCommand(const ToolbarCommand& command);
    void connectProgramMenus(const ProgramMenus& menus, QWidget* owner, MenuBarKind kind);
    void connectDocumentCommands(frmNotePad* window);
    void attachWindowList(QMenu* windowMenu);
    void newDocumentCommand();
    void restorePlacement();
    void storePlacement();
    // The close sequence: every modified document asks; false when one was
    // cancelled.
    bool queryCloseDocuments();
    void commitSessionData(QSessionManager& manager);
    void showMenuBarOf(frmNotePad* document);
    void activeDocumentChanged();
    void documentClosed(int slot);
    // "変更" and the encoding label follow the active document.
    void updateModifiedIndicator();
    void updateCaretStatus();
    void placeNewWindow(int slot, QMdiSubWindow* frame);
    frmNotePad* findOpenFile(const QString& path) const;
    frmNotePad* showNewWindow(const QString& text, const DocumentFile& file);

    const AppServices m_services;
    DocumentTable m_documents;
    RecentFiles m_recentFiles;
    UserTags m_userTags;
    ViewOptions m_viewOptions;
    RecoveryStore m_recovery;
    FileDialogs m_fileDialogs;
    FindState m_findState;
    std::unique_ptr<PreviewFolder> m_previewFolder;
    std::unique_ptr<FindDialogs> m_find;
    picToolbar* m_toolbar = nullptr;
    ClockTicker* m_clock = nullptr;
    QMap<int, QPointer<frmNotePad>> m_windows;
    QMdiArea* m_mdiArea = nullptr;
    // Holds the main window's own menu bar and every document's; the one on
    // show is the active document's.
    QStackedWidget* m_menuBars = nullptr;
    QMenuBar* m_ownMenuBar = nullptr;
    ProgramMenus m_ownMenus;
    QLabel* m_statusBarBox = nullptr;
    QLabel* m_timebarBox = nullptr;
    QLabel* m_updateStatus = nullptr;
    QLabel* m_encodingStatus = nullptr;
    QLabel* m_caretStatus = nullptr;
    CharacterCountLabel* m_countStatus = nullptr;
    bool m_toolbarRowsHidden = false;
    bool m_exiting = false;
    std::optional<int> m_terminationStatus;
    bool m_closing = false;
};
