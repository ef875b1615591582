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
PictureBox* setUpTabbedDialog(QDialog* dialog, const QSize& sizeTwips, const QRect& tabTwips,
                              std::span<PictureBox*> sheets);

// Hands the focus, key and mouse events of the tab strip's surface to the
// shared tab strip; after a key or a click, pageMayHaveChanged shows the page
// of the tab now selected. context ends the connections.
//
// From any control of the dialog, Ctrl+Tab and Ctrl+PageDown show the next
// page, Ctrl+Shift+Tab and Ctrl+PageUp the one before, going round at either
// end, as Qt's own tab widgets do. A focus that was on the page left behind
// moves to the first control of the page shown.
void routeTabStripEvents(PictureBox* picTab, QObject* context,
                         const std::function<void()>& pageMayHaveChanged);

// The tabbed dialogs' "&OK" (the default button, "cmdOK") and "ｷｬﾝｾﾙ"
// ("cmdCancel", which rejects the dialog). Returns OK for the dialog to
// connect.
QPushButton* addOkAndCancel(QDialog* dialog, const QRect& okTwips, const QRect& cancelTwips);

// The room kept free between the controls and the page's frame.
inline constexpr int PageMarginPixels = 4;

// How many pixels the pages lack so that every control on them shows whole
// with marginPixels to spare at the right and the bottom; (0, 0) when they
// all fit. Fonts grow with the screen's scale in steps of their own, so a
// page laid out in design sizes may not hold its fitted controls.
QSize pagesShortfall(std::span<PictureBox* const> sheets, int marginPixels = PageMarginPixels);

// Makes the dialog, its tab strip's surface and the page area that much
// larger and moves OK and ｷｬﾝｾﾙ along; the caller lays the strip and the
// pages out again.
void growTabbedDialog(QDialog* dialog, PictureBox* picTab, const QSize& pixels);

// Puts OK and ｷｬﾝｾﾙ last in the Tab order, after the fields of the pages,
// which the dialogs make after the buttons. Called once every control is made.
void putOkAndCancelLast(QDialog* dialog);
