#pragma once

#include <QRect>
#include <QSize>

#include <functional>
#include <span>

class PictureBox;
class QDialog;
class QObject;
class QPushButton;

// What the tabbed dialogs share: a fixed-size modal dialog with a title and
// a close box only, the tab strip's surface "picTab" at tabTwips and one page
// surface per entry of sheets ("picTabSheet0", "picTabSheet1", ...). Returns
// the tab strip's surface; the pages are placed by the dialog.
PictureBox* SetUpTabbedDialog(QDialog* dialog, const QSize& sizeTwips, const QRect& tabTwips,
                              std::span<PictureBox*> sheets);

// Hands the focus, key and mouse events of the tab strip's surface to the
// shared tab strip; after a key or a click, pageMayHaveChanged shows the page
// of the tab now selected. context ends the connections.
void RouteTabStripEvents(PictureBox* picTab, QObject* context,
                         const std::function<void()>& pageMayHaveChanged);

// The tabbed dialogs' "&OK" (the default button, "cmdOK") and "ｷｬﾝｾﾙ"
// ("cmdCancel", which rejects the dialog). Returns OK for the dialog to
// connect.
QPushButton* AddOkAndCancel(QDialog* dialog, const QRect& okTwips, const QRect& cancelTwips);
