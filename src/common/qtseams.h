/*
 * Declares the real implementations of the three seams: message boxes shown with QMessageBox,
 * programs and files started through QProcess and QDesktopServices, and a clock that reads the
 * current local time.
 */
#pragma once

#include "common/clock.h"
#include "common/launcher.h"
#include "common/messageboxes.h"

// The real implementations of the message box, launcher and clock seams.
class QtMessageBoxes final : public MessageBoxes {
public:
    using MessageBoxes::show;
    Answer show(QWidget* parent, const QString& text, const QString& title, Icon icon,
                Buttons buttons, Answer defaultButton) override;
};

class QtLauncher final : public Launcher {
public:
    bool startProgram(const QString& program, const QStringList& arguments) override;
    bool openWithAssociatedProgram(const QString& path) override;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
};
