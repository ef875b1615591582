#pragma once

#include <QRect>
#include <QSize>

#include <span>

class PictureBox;
class QDialog;

// What the tabbed dialogs share: a fixed-size modal dialog with a title and
// a close box only, the tab strip's surface "picTab" at tabTwips and one page
// surface per entry of sheets ("picTabSheet0", "picTabSheet1", ...). Returns
// the tab strip's surface; the pages are placed by the dialog.
PictureBox* SetUpTabbedDialog(QDialog* dialog, const QSize& sizeTwips, const QRect& tabTwips,
                              std::span<PictureBox*> sheets);
