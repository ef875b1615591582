#pragma once

#include <QObject>
#include <QString>

class SettingsStore;

// Which typing aids the documents use, stored as "1" or "0" under
// SOFTWARE\KORVA: "AutoClose" (end tags inserted as start tags are typed),
// "Completion" (the list of names and values), "LinkedRename" (a tag's
// partner renamed with it). All are on until the user turns them off.
//
// The program owns one; the preferences dialog writes the stored switches
// and the program then calls reload(), which tells every document through
// changed().
class TypingAidOptions : public QObject {
    Q_OBJECT
public:
    struct Switches {
        bool autoClose = true;
        bool completion = true;
        bool linkedRename = true;
        friend bool operator==(const Switches&, const Switches&) = default;
    };

    // Reads the switches; the store must outlive this.
    TypingAidOptions(SettingsStore& settings, QObject* parent);

    const Switches& switches() const { return m_switches; }
    bool autoClose() const { return m_switches.autoClose; }
    bool completion() const { return m_switches.completion; }
    bool linkedRename() const { return m_switches.linkedRename; }

    // Reads the stored switches again; changed() when any differs.
    void reload();

    // What is stored, and storing it (only a stored "0" turns a switch off).
    static Switches Read(const SettingsStore& settings);
    static void Write(SettingsStore& settings, const Switches& switches);

    static const QString AutoCloseValue;
    static const QString CompletionValue;
    static const QString LinkedRenameValue;

Q_SIGNALS:
    void changed();

private:
    SettingsStore& m_settings;
    Switches m_switches;
};
