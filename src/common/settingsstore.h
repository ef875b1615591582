#pragma once

#include <QString>

// Key paths of everything the editor remembers between runs. The windows'
// placements are the keys MainForm, FindBox and ReplaceBox.
namespace SettingsKeys {
inline const QString Product = QStringLiteral("SOFTWARE\\KORVA");
inline const QString MainForm = QStringLiteral("SOFTWARE\\KORVA\\MainForm");
inline const QString FindBox = QStringLiteral("SOFTWARE\\KORVA\\FindBox");
inline const QString ReplaceBox = QStringLiteral("SOFTWARE\\KORVA\\ReplaceBox");
inline const QString RecentFiles = QStringLiteral("SOFTWARE\\KORVA\\Recent Files");
inline const QString UserTags = QStringLiteral("SOFTWARE\\KORVA\\Usert Tags");
// The last choices of "ﾌｧｲﾙから検索".
inline const QString FindInFiles = QStringLiteral("SOFTWARE\\KORVA\\FindInFiles");
} // namespace SettingsKeys

// One window's stored position and size, in twips, as the texts stored.
struct Placement {
    QString top;
    QString left;
    QString height;
    QString width;
};

// The settings store: string values under key paths such as
// "SOFTWARE\KORVA\Recent Files", kept in an INI file. The product key is the
// file's top level and its subkeys are groups. Nothing is cached: every read
// goes to the file, so a value written anywhere is seen by the next read.
class SettingsStore {
public:
    // The user's own file, KORVA/Velmora.ini in the config folder.
    SettingsStore();
    // A file of the caller's choosing (tests use a temporary folder).
    explicit SettingsStore(QString iniFile);

    QString fileName() const { return m_file; }

    // The value's text; empty when the key or value is absent.
    QString ReadSetting(const QString& keyPath, const QString& valueName) const;
    // True when the value was stored. A failed write shows nothing and leaves
    // the stored value as it was.
    bool WriteSetting(const QString& keyPath, const QString& valueName, const QString& value);

    // "Top", "Left", "Height" and "Width" under a window's key
    // (SettingsKeys::MainForm, FindBox, ReplaceBox).
    Placement ReadPlacement(const QString& keyPath) const;
    void WritePlacement(const QString& keyPath, const Placement& placement);

private:
    QString m_file;
};

// True when the rectangle lies on a screen of the given size (twips); a
// rectangle ending exactly on the right or bottom edge fits. Texts are read as
// numbers, so empty texts count as 0.
bool PlacementFitsScreen(const Placement& placement, int screenWidthTwips, int screenHeightTwips);
