#pragma once

#include "common/appservices.h"
#include "findinfiles/foldersearch.h"

#include <QObject>
#include <QPointer>

class EditMenu;
class FindInFilesPane;
class OpenPages;
class QMainWindow;
class frmFindInFiles;

// Find and replace across a folder in the main window: "ﾌｧｲﾙから検索(&I)..."
// of every document window's Edit menu opens the dialog (its fields as last
// used; the folder, never chosen yet, is the active document's), 検索 lists
// the matches in the pane as they are found, すべて置換 searches, asks, and
// replaces file by file. A file open in a window is replaced in its window
// (one undo step, left unsaved); the others are written as a save writes
// them. Nothing of the dialog or the pane is built before the first use.
//
// The main window makes one, with what it answers of its open documents,
// and hands it each new document window's Edit menu:
//     m_findInFiles = new FindInFilesControl(this, openPages, m_services);
//     m_findInFiles->attach(editMenu);
class FindInFilesControl : public QObject {
    Q_OBJECT
public:
    // `pages` outlives this.
    FindInFilesControl(QMainWindow* window, OpenPages& pages, const AppServices& services);

    // The Edit menu's "ﾌｧｲﾙから検索(&I)..." opens the dialog.
    void attach(const EditMenu* commands);
    void showDialog();

    // Once built.
    frmFindInFiles* dialog() const;
    FindInFilesPane* pane() const;
    FolderSearch* search() const { return m_search; }

private:
    FindInFilesPane* showPane();
    void runSearch(bool thenReplace);
    void searchFinished(const FolderSearchSummary& summary);
    void replaceFound();
    void showMatch(const QString& path, int line, qsizetype column, qsizetype length);

    QPointer<QMainWindow> m_window;
    OpenPages& m_pages;
    const AppServices m_services;
    FolderSearch* m_search = nullptr;
    QPointer<frmFindInFiles> m_dialog;
    QPointer<FindInFilesPane> m_pane;
    // The running or last search: its query and what it found.
    FolderQuery m_query;
    QList<FoundFile> m_found;
    bool m_replaceWhenDone = false;
};
