#pragma once

#include <QLabel>

// A label that reports a click of the left button (released over it); its "&" mnemonic still
// moves the focus to its buddy.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    ClickableLabel(const QString& text, QWidget* parent);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
