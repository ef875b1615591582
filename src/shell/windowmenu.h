#pragma once

#include <QString>

class QMdiArea;
class QMenu;

// The Window menu of every document window: arranging the document windows
// and the list of them below the menu's own items.

// "&1 caption" for the first nine windows, "10 caption" on: a mnemonic for
// each of 1 to 9, as Qt's MDI example numbers its windows. A "&" in the
// caption is shown as it is.
QString windowListCaption(int number, const QString& caption);

// Lists the area's windows, in the order they were made, below the menu's
// items each time the menu opens (the one list made on aboutToShow: it
// changes with every window and is only seen in the open menu); the
// active one is checked, choosing one activates it.
void attachWindowList(QMenu* windowMenu, QMdiArea* area);

void cascadeWindows(QMdiArea* area);
// One above the other, each as wide as the area; minimised ones stay so.
void tileWindowsHorizontally(QMdiArea* area);
// Minimised windows in a row along the bottom of the area.
void arrangeIcons(QMdiArea* area);
