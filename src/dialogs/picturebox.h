#pragma once

#include <QFrame>
#include <QPointF>

class PictureSurface;

// A picture box: a plain surface that shows a persistent image (drawn through
// surface()), with an optional single-line border, that can take the focus
// and reports its focus, key and mouse events for its owner to forward, for
// example to the tab strip. Named areas of the drawing (the tabs) appear to
// screen readers as child controls with those names.
class PictureBox : public QFrame {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent);

    // The drawing side of the box, brought up to date with the box's size,
    // font, colours and place (a hidden box gets no resize events).
    PictureSurface* surface() const;

    // The background colour the image is cleared to.
    void setBackgroundColor(const QColor& color);

    void setBorder(bool on);

Q_SIGNALS:
    void gotFocus();
    void lostFocus();
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    // Position in pixels of the inner area.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void syncSurface() const;

    PictureSurface* m_surface;
};
