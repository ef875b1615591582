/*
 * Draws one toolbar button from the shared picture sheet and turns its mouse events into signals.
 * Every press, move and release goes through apply, which asks pressedLookAfter for the new look
 * and repaints only when that look changes. The release also decides the click, which needs an
 * earlier left press on this same button. Entering and leaving report the pointer to the toolbar
 * for hover help.
 */
#include "toolbar/picturebutton.h"

#include "toolbar/pressedlook.h"
#include "toolbar/toolbarbuttons.h"
#include "toolbar/toolbarpictures.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

PictureButton::PictureButton(int buttonIndex, QWidget* parent)
    : QWidget(parent)
    , m_index(buttonIndex) {
    const ToolbarButton& button = toolbarButtons().at(buttonIndex);
    setObjectName(button.name);
    setAccessibleName(button.helpText);
    setFixedSize(toolbarButtonSize);
    // The picture covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureButton::paintEvent(QPaintEvent*) {
    // Drawn pixel for pixel; on a high-resolution screen each picture pixel
    // becomes a block of screen pixels (no smoothing), so it stays crisp.
    QPainter painter(this);
    const ToolbarPictures& pictures = ToolbarPictures::instance();
    painter.drawImage(rect(), pictures.sheet(), pictures.pictureRect(m_index, m_down));
}

void PictureButton::apply(const ButtonMouseEvent& event) {
    const bool down = pressedLookAfter(m_down, event, size());
    if (down != m_down) {
        m_down = down;
        update();
    }
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    apply({ButtonMouseEvent::Type::Press, event->buttons(), event->position()});
}

void PictureButton::mouseMoveEvent(QMouseEvent* event) {
    apply({ButtonMouseEvent::Type::Move, event->buttons(), event->position()});
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    apply({ButtonMouseEvent::Type::Release, event->buttons(), event->position()});
    if (event->button() != Qt::LeftButton)
        return;
    // The release position decides. A press on the button that is dragged off and let go outside
    // it gives no click.
    const bool click = m_leftPressed && rect().contains(event->position().toPoint());
    m_leftPressed = false;
    if (!click)
        return;
    // apply has already set m_down to false, and repaint draws the up picture at once rather than
    // at a later pass of the event loop.
    repaint();
    Q_EMIT clicked();
}

void PictureButton::enterEvent(QEnterEvent* event) {
    Q_EMIT entered(event->globalPosition().toPoint());
}

void PictureButton::leaveEvent(QEvent*) {
    Q_EMIT left();
}
