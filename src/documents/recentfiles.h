#pragma once

#include <QObject>
#include <QStringList>

class SettingsStore;

// The four most recently used files, newest first, kept in the settings
// store as "RecentFile1" to "RecentFile4" under SOFTWARE\KORVA\Recent Files.
// No copy is kept in memory: every call reads the stored values. The program
// owns one; every File menu follows its changed() signal.
class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int Count = 4;

    explicit RecentFiles(SettingsStore& settings, QObject* parent = nullptr);

    // Entries 1 to 4 in that order (index 0 is entry 1); an empty text is an
    // empty entry.
    QStringList entries() const;

    // True when the path equals a stored entry, compared exactly (case and
    // all).
    bool IsRecentFile(const QString& path) const;

    // Puts the path first. Entries 1 to 3 move down one place; an empty entry
    // is not copied, so the one below it keeps its value. The old entry 4
    // falls out when entries 1 to 3 were all filled.
    void PushRecentFile(const QString& path);

    // Pushes the path unless it is already listed, where it keeps its place.
    // An existing file is listed by its canonical path, so a link to a listed
    // file, or another spelling of its path, is no second entry. Returns true
    // when it was pushed.
    bool AddRecentFile(const QString& path);

Q_SIGNALS:
    void changed();

private:
    SettingsStore& m_settings;
};
