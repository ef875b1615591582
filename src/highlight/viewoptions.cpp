#include "highlight/viewoptions.h"

#include "common/settingsstore.h"

#include <QAction>

const QString ViewOptions::HighlightValue = QStringLiteral("Highlight");
const QString ViewOptions::LineNumbersValue = QStringLiteral("LineNumbers");
const QString ViewOptions::ShowWideSpacesValue = QStringLiteral("ShowWideSpaces");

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
    , m_showWideSpaces(readSwitch(settings, ShowWideSpacesValue)) {}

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

void ViewOptions::setShowWideSpaces(bool on) {
    if (on == m_showWideSpaces)
        return;
    m_showWideSpaces = on;
    store(ShowWideSpacesValue, on);
}

void ViewOptions::store(const QString& valueName, bool on) {
    // A failed write still switches this run's windows; the next run starts
    // from what is stored.
    m_settings.WriteSetting(SettingsKeys::Product, valueName,
                            on ? QStringLiteral("1") : QStringLiteral("0"));
    Q_EMIT changed();
}

void BindShowWideSpacesItem(QAction* item, ViewOptions& options) {
    item->setChecked(options.showWideSpaces());
    QObject::connect(&options, &ViewOptions::changed, item,
                     [item, &options] { item->setChecked(options.showWideSpaces()); });
    QObject::connect(item, &QAction::triggered, &options,
                     [&options](bool checked) { options.setShowWideSpaces(checked); });
}
