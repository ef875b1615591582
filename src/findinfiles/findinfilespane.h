#pragma once

#include "findinfiles/foldersearch.h"

#include <QDockWidget>

class QLabel;
class QMainWindow;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// What one file became at "すべて置換", for the pane's report.
struct ReplacedFile {
    QString relativePath;
    int count = 0;
    // Empty for a file replaced; else why it was skipped or failed.
    QString reason;
    // Replaced in its window, not on disk.
    bool inWindow = false;
};

// The pane below the documents that lists a folder search's results: each
// file with its path in the folder and its encoding, and under it each
// matching line with its number and the match marked. Above the list, the
// progress ("n / m ﾌｧｲﾙ") and a ｷｬﾝｾﾙ button while the search runs, then
// what was found or replaced. Enter or a double click on a line asks for its
// match to be shown.
class FindInFilesPane : public QDockWidget {
    Q_OBJECT
public:
    explicit FindInFilesPane(QMainWindow* window);

    QTreeWidget* list() const { return m_list; }
    QLabel* statusLabel() const { return m_status; }
    QPushButton* cancelButton() const { return m_cancel; }

    void searchStarted();
    void setProgress(int done, int total);
    void addFiles(const QList<FoundFile>& files);
    void addSkipped(const QList<SkippedFile>& files);
    void searchFinished(const FolderSearchSummary& summary);
    // Replaces the list with what was replaced and what was not, and why.
    void showReplaced(const QList<ReplacedFile>& files);

Q_SIGNALS:
    void cancelRequested();
    // A match (or a file, then column and length are 0 at line 1) to show.
    void matchActivated(const QString& path, int line, qsizetype column, qsizetype length);

private:
    void activate(QTreeWidgetItem* item);
    QTreeWidgetItem* skippedGroup();

    QTreeWidget* m_list = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_cancel = nullptr;
    QTreeWidgetItem* m_skippedGroup = nullptr;
};
