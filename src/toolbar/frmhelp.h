#pragma once

#include <QFrame>

class QLabel;

// The hover help pop-up: a small frameless window in the tooltip colours,
// holding the label Label1 that takes the size of its text. It floats above
// the other windows and never takes the focus, so the user keeps typing where
// they were.
class frmHelp : public QFrame {
    Q_OBJECT
public:
    explicit frmHelp(QWidget* parent);

    // Shows text with the pop-up's top left corner 18 pixels below and 2
    // pixels left of the pointer (a screen position); an empty text hides
    // the pop-up.
    void ShowHelpPopup(const QString& text, QPoint pointer);

    QLabel* Label1() const { return m_label; }

private:
    QLabel* m_label = nullptr;
};
