#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QMenu;

// Appends an item to the menu under its design name, so tests and
// automation find it by objectName.
QAction* addMenuAction(QMenu* menu, const QString& objectName, const QString& caption,
                       const QKeySequence& shortcut = {});
