/*
 * Adds a captioned action to the menu, gives it an object name and a shortcut, and returns it.
 */
#include "common/menuaction.h"

#include <QAction>
#include <QMenu>

QAction* addMenuAction(QMenu* menu, const QString& objectName, const QString& caption,
                       const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    return action;
}
