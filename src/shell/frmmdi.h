#pragma once

#include "common/appservices.h"
#include "documents/filedialogs.h"
#include "documents/programmenus.h"
#include "documents/recentfiles.h"
#include "editing/findstate.h"
#include "findinfiles/openpages.h"
#include "highlight/viewoptions.h"
#include "markup/usertags.h"
#include "recovery/recoverystore.h"
#include "toolbar/toolbarbuttons.h"
#include "typingaids/typingaidoptions.h"

#include <QMainWindow>

#include <memory>
#include <optional>

class DocumentDecorations;
class DocumentManager;
class FindDialogs;
class FindInFilesControl;
class PageCheckControl;
class PreviewControl;
class PreviewFolder;
class ProgramStatusBar;
class frmNotePad;
class picToolbar;
class QMdiArea;
class QMenuBar;
class QSessionManager;
class QStackedWidget;

// The main window: an MDI frame holding every document window, with the
// toolbar above and the status bar below. It composes the program: it owns
// what the documents share (the document manager, the recent files, the
// registered tags, the view options, the file dialogs, find), wires every
// menu bar's program commands, offers recovery at start-up and runs the
// close sequence. Its own menu is shown while no document is active; an
// active document shows its own menu bar instead.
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
    // Files from the command line or from a second start of the program,
    // opened by the document manager's rules; a refused file does not stop
    // the ones after it. Brings the main window to the front.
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

    DocumentManager& documents() { return *m_documents; }
    const DocumentManager& documents() const { return *m_documents; }
    RecentFiles& recentFiles() { return m_recentFiles; }
    UserTags& userTags() { return m_userTags; }
    ViewOptions& viewOptions() { return m_viewOptions; }
    TypingAidOptions& typingAidOptions() { return m_typingAids; }
    FindState& findState() { return m_findState; }
    FindDialogs& findDialogs() { return *m_find; }
    picToolbar* toolbar() const { return m_toolbar; }
    QMdiArea* mdiArea() const { return m_mdiArea; }
    // The menu bar on show: the active document's, or the main window's own.
    QMenuBar* currentMenuBar() const;
    // The active document window, or none.
    frmNotePad* activeDocument() const;
    frmNotePad* NewDocument();
    // The open dialog over owner; the chosen file opens by the document
    // manager's rules.
    void OpenWithDialog(QWidget* owner);
    // True while no document is open and the toolbar shows only New and Open.
    bool ToolbarRowsHidden() const;

    // The private folder for preview files, made on first use and removed
    // when the program closes.
    QString previewFolder();
    // Shows the document's page in browser 1 or 2.
    void previewInBrowser(frmNotePad* document, int browser);
    // The preferences dialog; after OK every open document takes the stored
    // editor font and colours.
    void showPreferences();
    // The main window's own Exit: ends at once, storing nothing.
    void exitAtOnce();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    void runToolbarCommand(const ToolbarCommand& command);
    void connectProgramMenus(const ProgramMenus& menus, QWidget* owner, MenuBarKind kind);
    void connectDocument(frmNotePad* window);
    void restorePlacement();
    // The close sequence: every modified document asks; false when one was
    // cancelled.
    bool queryCloseDocuments();
    void commitSessionData(QSessionManager& manager);
    void showMenuBarOf(frmNotePad* document);
    void activeDocumentChanged();
    void documentClosed(int slot);

    class OpenDocumentPages;

    const AppServices m_services;
    RecentFiles m_recentFiles;
    UserTags m_userTags;
    ViewOptions m_viewOptions;
    TypingAidOptions m_typingAids;
    RecoveryStore m_recovery;
    FileDialogs m_fileDialogs;
    FindState m_findState;
    // Every document window's features, registered at start-up.
    DocumentDecorations* m_features = nullptr;
    DocumentManager* m_documents = nullptr;
    std::unique_ptr<OpenDocumentPages> m_openPages;
    std::unique_ptr<PreviewFolder> m_previewFolder;
    std::unique_ptr<FindDialogs> m_find;
    picToolbar* m_toolbar = nullptr;
    ProgramStatusBar* m_statusBar = nullptr;
    PageCheckControl* m_checker = nullptr;
    FindInFilesControl* m_findInFiles = nullptr;
    PreviewControl* m_preview = nullptr;
    QMdiArea* m_mdiArea = nullptr;
    // Holds the main window's own menu bar and every document's; the one on
    // show is the active document's.
    QStackedWidget* m_menuBars = nullptr;
    QMenuBar* m_ownMenuBar = nullptr;
    ProgramMenus m_ownMenus;
    bool m_exiting = false;
    std::optional<int> m_terminationStatus;
    bool m_closing = false;
};
