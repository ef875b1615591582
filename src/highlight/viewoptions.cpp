#include "highlight/viewoptions.h"

#include "common/settingsstore.h"

#include <QAction>

const QString ViewOptions::HighlightValue = QStringLiteral("Highlight");
const QString ViewOptions::LineNumbersValue = QStringLiteral("LineNumbers");
const QString ViewOptions::CheckPaneValue = QStringLiteral("CheckPane");
const QString ViewOptions::ShowWideSpacesValue = QStringLiteral("ShowWideSpaces");
const QString ViewOptions::PreviewPaneValue = QStringLiteral("PreviewPane");

namespace {

struct SwitchSetting {
    ViewSwitch which;
    QString valueName; // empty: not stored, the default at every start
    bool byDefault;
};

const std::array<SwitchSetting, ViewSwitchCount>& switchSettings() {
    static const std::array<SwitchSetting, ViewSwitchCount> settings{{
        {ViewSwitch::Toolbar, QString(), true},
        {ViewSwitch::Highlight, ViewOptions::HighlightValue, true},
        {ViewSwitch::LineNumbers, ViewOptions::LineNumbersValue, true},
        {ViewSwitch::CheckPane, ViewOptions::CheckPaneValue, false},
        {ViewSwitch::WideSpaces, ViewOptions::ShowWideSpacesValue, true},
        {ViewSwitch::PreviewPane, ViewOptions::PreviewPaneValue, false},
    }};
    return settings;
}

const SwitchSetting& settingFor(ViewSwitch which) {
    for (const SwitchSetting& setting : switchSettings()) {
        if (setting.which == which)
            return setting;
    }
    Q_UNREACHABLE();
}

// Only a stored "0" turns a switch that is on by default off (and only a
// stored "1" turns one that is off on): absent or unreadable keeps the
// default.
bool readSwitch(const SettingsStore& settings, const SwitchSetting& setting) {
    if (setting.valueName.isEmpty())
        return setting.byDefault;
    const QString stored = settings.ReadSetting(SettingsKeys::Product, setting.valueName).trimmed();
    return setting.byDefault ? stored != u"0" : stored == u"1";
}

} // namespace

ViewOptions::ViewOptions(SettingsStore& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings) {
    for (const SwitchSetting& setting : switchSettings())
        m_on[size_t(setting.which)] = readSwitch(settings, setting);
}

void ViewOptions::setOn(ViewSwitch which, bool on) {
    if (on == isOn(which))
        return;
    m_on[size_t(which)] = on;
    // A failed write still switches this run's windows; the next run starts
    // from what is stored.
    if (const QString& valueName = settingFor(which).valueName; !valueName.isEmpty())
        m_settings.WriteSetting(SettingsKeys::Product, valueName,
                                on ? QStringLiteral("1") : QStringLiteral("0"));
    Q_EMIT switched(which, on);
    Q_EMIT changed();
}

EditorFontSettings ViewOptions::editorFont() const {
    return readEditorFont(m_settings);
}

void ViewOptions::editorFontStored() {
    Q_EMIT editorFontChanged();
}
