#pragma once

#include "common/appservices.h"
#include "common/clock.h"
#include "common/launcher.h"
#include "common/messageboxes.h"
#include "dialogs/commondialogbackend.h"
#include "common/settingsstore.h"

#include <QList>
#include <QQueue>
#include <QTemporaryDir>

#include <functional>

// Message boxes answered from a script; every box shown is recorded.
class ScriptedMessageBoxes final : public MessageBoxes {
public:
    struct Shown {
        QString text;
        QString title;
        Icon icon;
        Buttons buttons;
        Answer defaultButton;
    };
    QList<Shown> shown;
    QQueue<Answer> answers; // an empty queue answers Ok (or Cancel for questions)
    // Called while a box is "open", to look at the program's state then.
    std::function<void(const Shown&)> onShow;

    using MessageBoxes::show;
    Answer show(QWidget* parent, const QString& text, const QString& title, Icon icon,
                Buttons buttons, Answer defaultButton) override;
};

// Dialog results from a script; every request is recorded.
class ScriptedDialogBackend final : public CommonDialogBackend {
public:
    QList<FileRequest> openRequests;
    QList<FileRequest> saveRequests;
    QQueue<FileResult> openResults; // empty: cancelled
    QQueue<FileResult> saveResults;
    QQueue<ColorResult> colorResults;
    QQueue<FontResult> fontResults;
    QList<quint32> colorInitials;
    QList<std::array<quint32, 16>> colorCustomColorsOffered;
    QList<FontChoice> fontInitials;

    void acceptOpen(const QString& path) { openResults.enqueue({true, path, 0}); }
    void acceptSave(const QString& path) { saveResults.enqueue({true, path, 0}); }

    FileResult getOpenFileName(QWidget* owner, const FileRequest& request) override;
    FileResult getSaveFileName(QWidget* owner, const FileRequest& request) override;
    ColorResult chooseColor(QWidget* owner, quint32 initial,
                            const std::array<quint32, 16>& customColors, quint32 flags) override;
    FontResult chooseFont(QWidget* owner, const FontChoice& initial, quint32 flags, int minSize,
                          int maxSize) override;
};

class RecordingLauncher final : public Launcher {
public:
    struct Call {
        QString program; // empty for an open with the associated program
        QStringList arguments;
    };
    QList<Call> calls;
    bool result = true;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    bool openWithAssociatedProgram(const QString& path) override;
};

class FixedClock final : public Clock {
public:
    QDateTime time = QDateTime(QDate(2026, 12, 13), QTime(15, 5, 0));
    QDateTime now() const override { return time; }
};

// Scripted seams and a settings store in a fresh temporary folder.
class TestServices {
public:
    TestServices();
    QTemporaryDir dir;
    ScriptedMessageBoxes messages;
    ScriptedDialogBackend dialogs;
    RecordingLauncher launcher;
    FixedClock clock;
    SettingsStore settings;
    AppServices services{messages, dialogs, launcher, clock, settings};

    // A path inside the temporary folder.
    QString path(const QString& name) const { return dir.filePath(name); }
};
