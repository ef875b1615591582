/*
 * Keeps a File menu's separator and four recent-file items in step with RecentFiles: refresh runs
 * at construction and on every changed() signal, and choosing item k emits chosen(k).
 */
#include "documents/recentfilemenu.h"

#include "documents/recentfiles.h"
#include "documents/shortenpath.h"

#include <QAction>
#include <QMenu>

RecentFileMenu::RecentFileMenu(QMenu* fileMenu, RecentFiles& recentFiles, QObject* parent)
    : QObject(parent)
    , m_recentFiles(&recentFiles) {
    // The separator stays hidden until some entry is non-empty.
    m_items[0] = fileMenu->addSeparator();
    m_items[0]->setObjectName(QStringLiteral("mnuRecentFile0"));
    m_items[0]->setVisible(false);
    for (int k = 1; k <= 4; ++k) {
        // A placeholder caption, which refresh replaces with the path.
        QAction* action = fileMenu->addAction(QStringLiteral("RecentFile%1").arg(k));
        action->setObjectName(QStringLiteral("mnuRecentFile%1").arg(k));
        action->setVisible(false);
        // k is 1-based, the same number as the stored entry.
        connect(action, &QAction::triggered, this, [this, k] { Q_EMIT chosen(k); });
        m_items[k] = action;
    }
    connect(&recentFiles, &RecentFiles::changed, this, &RecentFileMenu::refresh);
    refresh();
}

void RecentFileMenu::refresh() {
    // The QPointer turns null once RecentFiles is destroyed, and refresh then does nothing.
    if (!m_recentFiles)
        return;
    const QStringList entries = m_recentFiles->entries();
    for (int k = 1; k <= 4 && k <= entries.size(); ++k) {
        const QString& entry = entries[k - 1];
        if (entry.isEmpty())
            continue;
        m_items[0]->setVisible(true);
        // A "&" in a path is text, not a mnemonic.
        m_items[k]->setText(ShortenPath(entry).replace(u'&', QStringLiteral("&&")));
        m_items[k]->setVisible(true);
    }
}
