#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <Qt>

class PictureSurface;

// A row of tabs in the 3D look of the system's buttons, drawn on a plain
// picture box, and which of them is selected. It is not a window: the dialog
// that uses it owns the picture box and the pages, forwards the box's focus,
// key and mouse events to GotFocus, LostFocus, KeyDown and MouseDown, and
// after each key or mouse press shows the page whose index is SelectedIndex.
//
// Set-up: Clear(); setPicture(box surface); Add() each caption, first tab
// first; setSelectedIndex(first page); lay the pages over ClientLeft,
// ClientTop, ClientWidth, ClientHeight.
//
// Geometry inside the picture box is in pixels; the client values are in
// twips of the box's container. Invalid requests (an index at or past Count,
// left on the first tab, right on the last, another mouse button) are ignored.
class cTabStrip {
public:
    struct TabEntry {
        QString Caption;
        int Left = 0;          // pixels
        int Top = 2;           // pixels, the same for every tab
        int Width = 0;         // caption width + 16
        int Height = 0;        // caption height + 5
        bool Selected = false; // selected when it was added; drawing uses SelectedIndex
    };

    // Forgets the tabs and the selection; the old picture keeps its drawing.
    void Clear();

    // The drawing surface. It loses its border; drawing is in pixels.
    void setPicture(PictureSurface* picture);

    // Appends a tab after the last one and redraws.
    void Add(const QString& strCaption);

    int Count() const { return int(m_tabs.size()); }
    TabEntry Tab(int index) const { return m_tabs.value(index); }

    // Draws or erases the dotted focus mark on the selected tab.
    void GotFocus();
    void LostFocus();

    // Left and right arrows (Qt::Key_Left, Qt::Key_Right) move the selection
    // one tab, without wrapping round; other keys and the modifiers are ignored.
    void KeyDown(int keyCode, Qt::KeyboardModifiers shift);

    // The left button selects the tab under (x, y), pixels in the box. A press
    // off the tabs keeps the selection but redraws with the focus mark.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);

    // The page area under the tabs, in twips of the picture box's container:
    // one pixel right of the strip's left edge and below the base line, short
    // of the two-pixel frame on the right and at the bottom.
    int ClientLeft() const;
    int ClientTop() const;
    int ClientWidth() const;
    int ClientHeight() const;

    int SelectedIndex() const { return m_selectedIndex; }
    // Selects tab v, redraws and draws the focus mark; the current index or
    // one outside the tabs does nothing.
    void setSelectedIndex(int v);

    // The tab whose rectangle (edges included) holds (x, y), tried from the
    // left; -1 when none does.
    int tabAt(double x, double y) const;

private:
    void DrawTabs();
    void DrawFocusMark(int index, bool show);
    double captionHeight() const;

    QList<TabEntry> m_tabs;
    QPointer<PictureSurface> m_picture;
    int m_selectedIndex = 0;
};

// The one tab strip of the program, shared by the tabbed dialogs; each resets
// it with Clear() when it sets up.
cTabStrip& sharedTabStrip();
