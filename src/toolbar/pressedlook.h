#pragma once

#include <QPointF>
#include <QSize>
#include <Qt>

// A mouse event on a picture button, in the button's own pixels.
struct ButtonMouseEvent {
    enum class Type { Press, Move, Release };
    Type type = Type::Press;
    // For a move: the buttons held during it.
    Qt::MouseButtons buttons;
    QPointF position;
};

// The picture a button shows after the event: down (true) or up.
// A press of any mouse button shows the down picture and a release the up
// picture. A move counts only while exactly the left button is held: over the
// button it shows the down picture, off it the up picture, so dragging off a
// pressed button and back shows whether letting go would click it. The left
// edge column (x = 0) counts as off the button, the top row (y = 0) as on it,
// and one pixel past the right and bottom edges still counts as on it.
bool pressedLookAfter(bool down, const ButtonMouseEvent& event, QSize buttonSize);
