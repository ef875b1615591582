/*
 * Stores the recent-file list as numbered values in the settings store, reads them again on every
 * call, and signals changed() after each push.
 */
#include "documents/recentfiles.h"

#include "common/settingsstore.h"

#include <QFileInfo>

namespace {

// Example: entry 2 is stored under "RecentFile2".
QString valueName(int entry) {
    return QStringLiteral("RecentFile%1").arg(entry);
}

} // namespace

RecentFiles::RecentFiles(SettingsStore& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings) {}

QStringList RecentFiles::entries() const {
    QStringList list;
    for (int entry = 1; entry <= Count; ++entry)
        list.append(m_settings.ReadSetting(SettingsKeys::RecentFiles, valueName(entry)));
    return list;
}

bool RecentFiles::IsRecentFile(const QString& path) const {
    return entries().contains(path);
}

void RecentFiles::PushRecentFile(const QString& path) {
    // The loop runs downward, so each entry is copied down before the entry above overwrites it.
    // Example: [A, B, C, D] pushed with P gives [P, A, B, C].
    for (int entry = Count - 1; entry >= 1; --entry) {
        const QString value = m_settings.ReadSetting(SettingsKeys::RecentFiles, valueName(entry));
        if (!value.isEmpty())
            m_settings.WriteSetting(SettingsKeys::RecentFiles, valueName(entry + 1), value);
    }
    m_settings.WriteSetting(SettingsKeys::RecentFiles, valueName(1), path);
    Q_EMIT changed();
}

bool RecentFiles::AddRecentFile(const QString& path) {
    // A path that names no file (yet) is kept as given.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString listed = canonical.isEmpty() ? path : canonical;
    // An entry that is already listed returns false, and changed() is not emitted.
    if (IsRecentFile(listed))
        return false;
    PushRecentFile(listed);
    return true;
}
