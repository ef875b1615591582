/*
 * Maps registry-style key paths onto groups of an INI file that is read and written through
 * QSettings. settingsKey strips the product prefix and turns backslashes into slashes. Every read
 * and write opens the file anew, so the store holds nothing but the file's path. A placement is
 * four separate string values, which PlacementFitsScreen reads as numbers.
 */
#include "common/settingsstore.h"

#include "common/leadingnumber.h"

#include <QFileInfo>
#include <QSettings>

namespace {

// "SOFTWARE\KORVA\Recent Files" + "RecentFile1" -> "Recent Files/RecentFile1".
QString settingsKey(const QString& keyPath, const QString& valueName) {
    QString group = keyPath;
    // The product prefix matches in any letter case and is dropped, so its subkeys become
    // top-level groups.
    if (group.startsWith(SettingsKeys::Product, Qt::CaseInsensitive))
        group = group.mid(SettingsKeys::Product.size());
    // This removes the backslash left after the prefix. "SOFTWARE\KORVA" alone leaves an empty
    // group, and the value then sits at the file's top level.
    while (group.startsWith(u'\\'))
        group.remove(0, 1);
    group.replace(u'\\', u'/');
    return group.isEmpty() ? valueName : group + u'/' + valueName;
}

QString defaultIniFile() {
    // Only its file name is used, which QSettings derives from the format, scope, organization and
    // application.
    const QSettings probe(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("KORVA"),
                          QStringLiteral("Velmora"));
    return probe.fileName();
}

} // namespace

SettingsStore::SettingsStore()
    : m_file(defaultIniFile()) {}

SettingsStore::SettingsStore(QString iniFile)
    : m_file(std::move(iniFile)) {}

QString SettingsStore::ReadSetting(const QString& keyPath, const QString& valueName) const {
    const QSettings settings(m_file, QSettings::IniFormat);
    const QVariant value = settings.value(settingsKey(keyPath, valueName));
    // A value that holds a comma may come back as a list from a hand-edited file.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u", ");
    return value.toString();
}

bool SettingsStore::WriteSetting(const QString& keyPath, const QString& valueName,
                                 const QString& value) {
    QSettings settings(m_file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;
    const QFileInfo file(m_file);
    // A file that does not exist yet is allowed; it is created when the settings are written.
    if (file.exists() ? !file.isWritable() : false)
        return false;
    settings.setValue(settingsKey(keyPath, valueName), value);
    // sync writes at once, so the status afterwards tells whether the file was actually written.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

Placement SettingsStore::ReadPlacement(const QString& key) const {
    return {ReadSetting(key, QStringLiteral("Top")), ReadSetting(key, QStringLiteral("Left")),
            ReadSetting(key, QStringLiteral("Height")), ReadSetting(key, QStringLiteral("Width"))};
}

void SettingsStore::WritePlacement(const QString& key, const Placement& placement) {
    WriteSetting(key, QStringLiteral("Top"), placement.top);
    WriteSetting(key, QStringLiteral("Left"), placement.left);
    WriteSetting(key, QStringLiteral("Height"), placement.height);
    WriteSetting(key, QStringLiteral("Width"), placement.width);
}

bool PlacementFitsScreen(const Placement& p, int screenWidthTwips, int screenHeightTwips) {
    const double top = LeadingNumber(p.top);
    const double left = LeadingNumber(p.left);
    const double height = LeadingNumber(p.height);
    const double width = LeadingNumber(p.width);
    // The rectangle fits when top and left are not negative and the bottom and right edges stay
    // within the screen. For example, top 100 with height 900 on a screen 1000 high ends at 1000
    // and fits.
    return !(top < 0 || top + height > screenHeightTwips || left < 0 ||
             left + width > screenWidthTwips);
}
