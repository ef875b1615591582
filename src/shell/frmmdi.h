#pragma once

#include "common/appservices.h"
#include "documents/documentfiles.h"
#include "documents/documenttable.h"
#include "editing/findstate.h"
#include "markup/usertagtable.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>

#include <memory>

class QTemporaryDir;

class frmNotePad;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QStackedWidget;
class RecentFileMenu;

// The main window: an MDI frame holding every document window, the status
// bar, and the program's start-up and shutdown. Its own menu is shown while
// no document is active; an active document shows its own menu bar instead.
class frmMDI : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMDI(const AppServices& services, QWidget* parent = nullptr);
    ~frmMDI() override;

    // Start-up: restores or centres the window, shows it, opens "無題:1" and
    // fills the recent-file menus.
    void Load();

    DocumentTable& documents() { return m_documents; }
    UserTagTable& userTags() { return m_userTags; }
    FindState& findState() { return m_findState; }
    // The private folder for preview files, made on first use and removed
    // when the program closes.
    QString previewFolder();
    // Gives every open document window the current registered-tag items.
    void RebuildUserTagMenus();
    QMdiArea* mdiArea() const { return m_mdiArea; }
    // The menu bar on show: the active document's, or the main window's own.
    QMenuBar* currentMenuBar() const;
    // The active document window, or none.
    frmNotePad* ActiveDocument() const;
    frmNotePad* document(int slot) const;
    QList<frmNotePad*> openDocuments() const;

    // Documents.
    frmNotePad* NewDocument();
    void NewDocumentCommand();
    void ShowToolbarRows();
    bool toolbarRowsHidden() const { return m_toolbarRowsHidden; }
    void DocumentChanged(int slot);

    // Files.
    frmNotePad* OpenFileInWindow(const QString& path);
    void OpenWithDialog(QWidget* owner);
    QString SaveAsDialog(QWidget* owner, const QString& proposedName);
    bool SaveDocument(frmNotePad& document, const QString& path);
    // The toolbar's Save on the active document.
    void ToolbarSave();
    // Opens the dropped files one by one, in the order given. A file over
    // the size limit is refused, and the files after it are not opened.
    void OpenDroppedFiles(const QStringList& paths);

    // Recent files.
    void AddRecentFile(const QString& path);
    void RefreshRecentMenus();
    void OpenRecentFile(int entry);

    // Window menu.
    void CascadeWindows();
    void TileWindowsHorizontally();
    void ArrangeIcons();
    void AttachWindowList(QMenu* windowMenu);

    void ShowAbout();
    // The main window's own Exit: ends at once, storing nothing.
    void ExitAtOnce();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    void buildStatusBar();
    void restorePlacement();
    void storePlacement();
    void showMenuBarOf(frmNotePad* document);
    void activeDocumentChanged();
    void documentClosed(int slot);
    void updateModifiedIndicator();
    void placeNewWindow(int slot, QMdiSubWindow* frame);
    QMdiSubWindow* addDocumentWindow(frmNotePad* document);
    frmNotePad* createDocumentWindow();

    const AppServices m_services;
    DocumentTable m_documents;
    DocumentFiles m_files;
    UserTagTable m_userTags;
    FindState m_findState;
    std::unique_ptr<QTemporaryDir> m_previewFolder;
    QMap<int, QPointer<frmNotePad>> m_windows;
    QMdiArea* m_mdiArea = nullptr;
    // Holds the main window's own menu bar and every document's; the one on
    // show is the active document's.
    QStackedWidget* m_menuBars = nullptr;
    QMenuBar* m_ownMenuBar = nullptr;
    RecentFileMenu* m_recentFiles = nullptr;
    QLabel* m_statusBarBox = nullptr;
    QLabel* m_timebarBox = nullptr;
    QLabel* m_updateStatus = nullptr;
    bool m_toolbarRowsHidden = false;
    bool m_exiting = false;
};
