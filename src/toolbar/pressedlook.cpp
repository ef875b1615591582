/*
 * Works out a picture button's pressed look from its current look and one mouse event, keeping no
 * state of its own.
 */
#include "toolbar/pressedlook.h"

bool pressedLookAfter(bool down, const ButtonMouseEvent& event, QSize buttonSize) {
    switch (event.type) {
    case ButtonMouseEvent::Type::Press:
        return true;
    case ButtonMouseEvent::Type::Release:
        return false;
    case ButtonMouseEvent::Type::Move:
        break;
    }
    // A move with no button held, or with another button held alongside left, keeps the current
    // look.
    if (event.buttons != Qt::LeftButton)
        return down;
    const QPointF p = event.position;
    const bool outside =
        p.x() <= 0 || p.x() > buttonSize.width() || p.y() < 0 || p.y() > buttonSize.height();
    return !outside;
}
