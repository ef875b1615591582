/*
 * Turns the stored editor font and colour settings into EditorFontSettings. A setting that reads
 * empty stays absent, so the text box keeps its own value; flags and colours are parsed from their
 * stored text by flagFromText and colorFromText.
 */
#include "common/editorfont.h"

#include "common/leadingnumber.h"
#include "common/settingsstore.h"

#include <QGuiApplication>
#include <QPalette>

// A trimmed "true" or "false", in any case, decides directly; any other text is true when
// LeadingNumber gives a non-zero value, so "1" is true and "0" is false.
bool flagFromText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return false;
    return LeadingNumber(trimmed) != 0;
}

// Examples: 255 gives red 255, green 0, blue 0, and 65280 gives pure green. A negative value picks
// a system colour by its low byte: 5 gives the palette's Base colour, 8 its Text colour, and any
// other index nothing.
std::optional<QColor> colorFromText(const QString& text) {
    const qint64 value = RoundHalfEven(LeadingNumber(text));
    if (value < 0) {
        // System colours carry the high bit; their low byte is the index.
        switch (value & 0xFF) {
        case 5:
            return QGuiApplication::palette().color(QPalette::Base);
        case 8:
            return QGuiApplication::palette().color(QPalette::Text);
        default:
            return std::nullopt;
        }
    }
    // The masks ignore every bit above the low 24.
    const quint32 rgb = quint32(value);
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

EditorFontSettings readEditorFont(const SettingsStore& settings) {
    const auto read = [&](const char* name) {
        return settings.ReadSetting(SettingsKeys::Product, QString::fromLatin1(name));
    };
    EditorFontSettings font;
    if (const QString v = read("FontName"); !v.isEmpty())
        font.name = v;
    // Only a positive size is taken; zero or a negative size leaves the text box's own size.
    if (const QString v = read("FontSize"); !v.isEmpty() && LeadingNumber(v) > 0)
        font.pointSize = LeadingNumber(v);
    if (const QString v = read("FontBold"); !v.isEmpty())
        font.bold = flagFromText(v);
    if (const QString v = read("FontItalic"); !v.isEmpty())
        font.italic = flagFromText(v);
    if (const QString v = read("ForeColor"); !v.isEmpty())
        font.foreColor = colorFromText(v);
    if (const QString v = read("BackColor"); !v.isEmpty())
        font.backColor = colorFromText(v);
    return font;
}
