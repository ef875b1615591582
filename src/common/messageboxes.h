#pragma once

#include <QString>

class QWidget;

// Seam: every message box of the program goes through here, so tests can
// script the answers and check text, title, icon, buttons and the default.
class MessageBoxes {
public:
    enum class Icon { NoIcon, Information, Exclamation, Critical, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~MessageBoxes() = default;
    // defaultButton is the one Enter presses; it is one of buttons.
    virtual Answer show(QWidget* parent, const QString& text, const QString& title, Icon icon,
                        Buttons buttons, Answer defaultButton) = 0;
    // Enter presses the first button, OK or はい, as a message box does by
    // itself.
    Answer show(QWidget* parent, const QString& text, const QString& title, Icon icon,
                Buttons buttons) {
        return show(parent, text, title, icon, buttons, firstButton(buttons));
    }

    static Answer firstButton(Buttons buttons) {
        return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
    }
};
