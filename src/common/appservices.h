#pragma once

class MessageBoxes;
class CommonDialogBackend;
class Launcher;
class Clock;
class SettingsStore;

// The four seams and the settings store, handed to every window and dialog.
// The program makes the real ones in main(); tests make scripted ones.
struct AppServices {
    MessageBoxes& messages;
    CommonDialogBackend& dialogs;
    Launcher& launcher;
    Clock& clock;
    SettingsStore& settings;
};
