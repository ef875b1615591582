/*
 * Reads and writes the preference texts and the editor font under the product key. The dialog
 * reads the texts once with readPreferenceTexts and shows them through preferenceFields. On OK,
 * preferencesToWrite compares the fields with what was read and writePreferences stores the
 * result. The remaining functions convert font values to and from the text and colour forms that
 * are stored.
 */
#include "preferences/preferencesettings.h"

#include "common/settingsstore.h"
#include "pagefiles/skeleton.h"

namespace {

const QString Browser1 = QStringLiteral("Browser1");
const QString Browser2 = QStringLiteral("Browser2");
const QString UserName = QStringLiteral("UserName");
const QString EMailAddress = QStringLiteral("EMailAddress");

} // namespace

PreferenceTexts readPreferenceTexts(const SettingsStore& settings) {
    const auto read = [&](const QString& name) {
        return settings.ReadSetting(SettingsKeys::Product, name);
    };
    // The order follows the fields of PreferenceTexts.
    return {read(Browser1), read(Browser2), read(UserName), read(EMailAddress)};
}

PreferenceTexts preferenceFields(const PreferenceTexts& stored) {
    PreferenceTexts fields = stored;
    // Only the copy changes, so the caller's text read from the settings stays empty for the
    // comparison at OK.
    if (fields.userName.isEmpty())
        fields.userName = NotRegisteredText;
    return fields;
}

QList<SettingValue> preferencesToWrite(const PreferenceTexts& opened, const PreferenceTexts& fields,
                                       const EditorFont& font) {
    QList<SettingValue> values;
    const auto ifChanged = [&](const QString& name, const QString& was, const QString& now) {
        if (now != was)
            values.append({name, now});
    };
    ifChanged(Browser1, opened.browser1, fields.browser1);
    ifChanged(Browser2, opened.browser2, fields.browser2);
    ifChanged(UserName, opened.userName, fields.userName);
    ifChanged(EMailAddress, opened.eMailAddress, fields.eMailAddress);
    // The font values always come after any changed texts, whether or not the font changed.
    values.append({QStringLiteral("FontName"), font.name});
    values.append({QStringLiteral("FontSize"), fontSizeText(font.pointSize)});
    values.append({QStringLiteral("FontBold"), flagText(font.bold)});
    values.append({QStringLiteral("FontItalic"), flagText(font.italic)});
    values.append({QStringLiteral("ForeColor"), colorText(font.foreColor)});
    values.append({QStringLiteral("BackColor"), colorText(font.backColor)});
    return values;
}

void writePreferences(SettingsStore& settings, const QList<SettingValue>& values) {
    // Written one by one in list order; an earlier write is not undone when a later one fails.
    for (const SettingValue& value : values)
        settings.WriteSetting(SettingsKeys::Product, value.name, value.value);
}

EditorFont storedEditorFont(const SettingsStore& settings) {
    const EditorFontSettings stored = readEditorFont(settings);
    EditorFont font;
    // Each absent value keeps the default from EditorFont's member initialisers.
    font.name = stored.name.value_or(font.name);
    font.pointSize = stored.pointSize.value_or(font.pointSize);
    font.bold = stored.bold.value_or(font.bold);
    font.italic = stored.italic.value_or(font.italic);
    font.foreColor = stored.foreColor.value_or(font.foreColor);
    font.backColor = stored.backColor.value_or(font.backColor);
    return font;
}

QString fontSizeText(double points) {
    // Four decimals first, then trailing zeros are cut: 9.75 gives "9.7500" and then "9.75"; 10
    // gives "10.0000", "10." and then "10".
    QString text = QString::number(points, 'f', 4);
    // The loop stops at the point, since '.' is not '0'; the next step removes a bare point.
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString flagText(bool on) {
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

QString colorText(const QColor& color) {
    // Example: red 255, green 128, blue 0 gives 255 + 128 × 256 = 33023.
    return QString::number(ColorRefOf(color));
}

quint32 ColorRefOf(const QColor& color) {
    const QColor rgb = color.toRgb();
    // toRgb converts colours given in other specs first; alpha is not kept.
    return quint32(rgb.red()) | quint32(rgb.green()) << 8 | quint32(rgb.blue()) << 16;
}

QColor colorOfRef(quint32 colorRef) {
    // Bits above the low 24 are ignored, and the colour comes back fully opaque.
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}
