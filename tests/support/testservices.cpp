/*
 * Scripted message boxes, common dialogs and a launcher for tests: each call is first recorded in
 * a list, then answered with the next queued result, or with a default when the queue is empty.
 * TestServices keeps its settings in an ini file inside its own dir.
 */
#include "testservices.h"

MessageBoxes::Answer ScriptedMessageBoxes::show(QWidget*, const QString& text, const QString& title,
                                                Icon icon, Buttons buttons, Answer defaultButton) {
    const Shown box{text, title, icon, buttons, defaultButton};
    shown.append(box);
    // The box is already in shown when onShow runs, so the callback can look at it there.
    if (onShow)
        onShow(box);
    if (!answers.isEmpty())
        return answers.dequeue();
    // With no answer queued, an Ok-only box answers Ok and any other button set answers Cancel.
    return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}

CommonDialogBackend::FileResult ScriptedDialogBackend::getOpenFileName(QWidget*,
                                                                       const FileRequest& request) {
    openRequests.append(request);
    return openResults.isEmpty() ? FileResult{} : openResults.dequeue();
}

CommonDialogBackend::FileResult ScriptedDialogBackend::getSaveFileName(QWidget*,
                                                                       const FileRequest& request) {
    saveRequests.append(request);
    return saveResults.isEmpty() ? FileResult{} : saveResults.dequeue();
}

CommonDialogBackend::ColorResult
ScriptedDialogBackend::chooseColor(QWidget*, quint32 initial,
                                   const std::array<quint32, 16>& customColors, quint32) {
    colorInitials.append(initial);
    colorCustomColorsOffered.append(customColors);
    // With no result queued, the dialog is cancelled but hands back the offered custom colours
    // unchanged.
    if (colorResults.isEmpty()) {
        ColorResult cancelled;
        cancelled.customColors = customColors;
        return cancelled;
    }
    return colorResults.dequeue();
}

CommonDialogBackend::FontResult
ScriptedDialogBackend::chooseFont(QWidget*, const FontChoice& initial, quint32, int, int) {
    fontInitials.append(initial);
    return fontResults.isEmpty() ? FontResult{} : fontResults.dequeue();
}

bool RecordingLauncher::startProgram(const QString& program, const QStringList& arguments) {
    calls.append({program, arguments});
    return result;
}

bool RecordingLauncher::openWithAssociatedProgram(const QString& path) {
    // An empty program name marks this kind of call, with the path as its only argument.
    calls.append({QString(), {path}});
    return result;
}

// This relies on dir being built before settings, so dir must be declared before settings.
TestServices::TestServices()
    : settings(dir.filePath(QStringLiteral("KORVA/Velmora.ini"))) {}
