#include "highlight/viewoptions.h"

#include "common/settingsstore.h"

const QString ViewOptions::HighlightValue = QStringLiteral("Highlight");
const QString ViewOptions::LineNumbersValue = QStringLiteral("LineNumbers");
const QString ViewOptions::CheckPaneValue = QStringLiteral("CheckPane");

namespace {

// Only a stored "0" turns a switch off: absent or unreadable keeps it on.
bool readSwitch(const SettingsStore& settings, const QString& valueName) {
    return settings.ReadSetting(SettingsKeys::Product, valueName).trimmed() != u"0";
}

} // namespace

ViewOptions::ViewOptions(SettingsStore& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_highlight(readSwitch(settings, HighlightValue))
    , m_lineNumbers(readSwitch(settings, LineNumbersValue))
    // Only a stored "1" shows the checker's list: it is off by default.
    , m_checkPane(settings.ReadSetting(SettingsKeys::Product, CheckPaneValue).trimmed() == u"1") {}

void ViewOptions::setHighlight(bool on) {
    if (on == m_highlight)
        return;
    m_highlight = on;
    store(HighlightValue, on);
}

void ViewOptions::setLineNumbers(bool on) {
    if (on == m_lineNumbers)
        return;
    m_lineNumbers = on;
    store(LineNumbersValue, on);
}

void ViewOptions::setCheckPane(bool on) {
    if (on == m_checkPane)
        return;
    m_checkPane = on;
    store(CheckPaneValue, on);
}

void ViewOptions::store(const QString& valueName, bool on) {
    // A failed write still switches this run's windows; the next run starts
    // from what is stored.
    m_settings.WriteSetting(SettingsKeys::Product, valueName,
                            on ? QStringLiteral("1") : QStringLiteral("0"));
    Q_EMIT changed();
}
