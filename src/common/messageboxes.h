#pragma once

#include <QString>

class QWidget;

// Seam: every message box of the program goes through here, so tests can
// script the answers and check text, title, icon and buttons.
class MessageBoxes {
public:
    enum class Icon { NoIcon, Information, Exclamation, Critical, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~MessageBoxes() = default;
    virtual Answer show(QWidget* parent, const QString& text, const QString& title, Icon icon,
                        Buttons buttons) = 0;
};
