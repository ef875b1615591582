#pragma once

#include <QWidget>

struct ButtonMouseEvent;

// One picture button of the toolbar, button n of toolbarButtons(): its
// objectName is the button's name and its accessible name the help text. It
// shows the up picture, and the down picture while pressed as
// pressedLookAfter decides. A left-button press released over the button is
// a click; the button shows its up picture again before reporting it, so a
// long command never leaves it looking pressed.
class PictureButton : public QWidget {
    Q_OBJECT
public:
    PictureButton(int buttonIndex, QWidget* parent);

    int buttonIndex() const { return m_index; }
    bool isDown() const { return m_down; }

Q_SIGNALS:
    void clicked();
    // The pointer arrived on the button at this screen position, or left it.
    void entered(QPoint globalPosition);
    void left();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void apply(const ButtonMouseEvent& event);

    const int m_index;
    bool m_down = false;
    // A click needs the left button to have gone down on this button.
    bool m_leftPressed = false;
};
