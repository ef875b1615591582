#pragma once

#include <QObject>
#include <QPointer>

#include <array>

class QAction;
class QMenu;
class RecentFiles;

// The end of a File menu: a separator and up to four recent files, hidden
// until filled, following the program's recent-files list. Item k always
// stands for stored entry k; once shown, an item stays visible and only its
// caption follows the list.
class RecentFileMenu : public QObject {
    Q_OBJECT
public:
    RecentFileMenu(QMenu* fileMenu, RecentFiles& recentFiles, QObject* parent);

    QAction* item(int k) const { return m_items[k]; }

Q_SIGNALS:
    void chosen(int entry);

private:
    // Shows the separator and the items of the non-empty entries, captioned
    // with their shortened paths; items of empty entries stay as they were.
    void refresh();

    QPointer<RecentFiles> m_recentFiles;
    std::array<QAction*, 5> m_items{}; // 0 is the separator
};
