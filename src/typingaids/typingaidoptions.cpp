/*
 * Reads and writes the three typing-aid switches as "1" or "0" values under the product key, and
 * keeps the last set read so that reload() emits changed() only when some stored value differs
 * from it.
 */
#include "typingaids/typingaidoptions.h"

#include "common/settingsstore.h"

const QString TypingAidOptions::AutoCloseValue = QStringLiteral("AutoClose");
const QString TypingAidOptions::CompletionValue = QStringLiteral("Completion");
const QString TypingAidOptions::LinkedRenameValue = QStringLiteral("LinkedRename");

namespace {

bool readSwitch(const SettingsStore& settings, const QString& valueName) {
    // Only a stored "0", after trimming, turns a switch off; " 0 " is off, while "1", "yes" or any
    // other text leaves it on.
    return settings.ReadSetting(SettingsKeys::Product, valueName).trimmed() != u"0";
}

void writeSwitch(SettingsStore& settings, const QString& valueName, bool on) {
    settings.WriteSetting(SettingsKeys::Product, valueName,
                          on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace

TypingAidOptions::TypingAidOptions(SettingsStore& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_switches(Read(settings)) {}

void TypingAidOptions::reload() {
    const Switches stored = Read(m_settings);
    // Comparing the whole set means storing the same values again emits no changed().
    if (stored == m_switches)
        return;
    m_switches = stored;
    Q_EMIT changed();
}

TypingAidOptions::Switches TypingAidOptions::Read(const SettingsStore& settings) {
    return {readSwitch(settings, AutoCloseValue), readSwitch(settings, CompletionValue),
            readSwitch(settings, LinkedRenameValue)};
}

void TypingAidOptions::Write(SettingsStore& settings, const Switches& switches) {
    writeSwitch(settings, AutoCloseValue, switches.autoClose);
    writeSwitch(settings, CompletionValue, switches.completion);
    writeSwitch(settings, LinkedRenameValue, switches.linkedRename);
}
