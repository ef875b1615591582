#pragma once

#include "common/appservices.h"
#include "findinfiles/foldersearch.h"

#include <QObject>
#include <QPointer>

class DocumentManager;
class FindInFilesPane;
class QMainWindow;
class frmFindInFiles;
class frmNotePad;

// Find and replace across a folder in the main window: "ﾌｧｲﾙから検索(&I)..."
// of every document window's Edit menu opens the dialog (its fields as last
// used; the folder, never chosen yet, is the active document's), 検索 lists
// the matches in the pane as they are found, すべて置換 searches, asks, and
// replaces file by file. A file open in a window is replaced in its window
// (one undo step, left unsaved); the others are written as a save writes
// them. Nothing of the dialog or the pane is built before the first use.
//
// The main window makes one and hands it each new document window:
//     m_findInFiles = new FindInFilesControl(this, *m_documents, m_services);
//     m_findInFiles->attach(window);
class FindInFilesControl : public QObject {
    Q_OBJECT
public:
    FindInFilesControl(QMainWindow* window, DocumentManager& documents,
                       const AppServices& services);

    void attach(frmNotePad* document);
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
    DocumentManager& m_documents;
    const AppServices m_services;
    FolderSearch* m_search = nullptr;
    QPointer<frmFindInFiles> m_dialog;
    QPointer<FindInFilesPane> m_pane;
    // The running or last search: its query and what it found.
    FolderQuery m_query;
    QList<FoundFile> m_found;
    bool m_replaceWhenDone = false;
};
