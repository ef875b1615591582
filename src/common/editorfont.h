#pragma once

#include "common/programtexts.h"
#include <QColor>
#include <QString>

#include <optional>

class SettingsStore;

// The editor font and colours as stored; a value that is not stored is
// absent, and the text box keeps its own.
struct EditorFontSettings {
    std::optional<QString> name;
    std::optional<double> pointSize;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<QColor> foreColor;
    std::optional<QColor> backColor;
};

EditorFontSettings readEditorFont(const SettingsStore& settings);

// A stored flag back to a Boolean: "True"/"False" in any case, or a number
// that is not 0.
bool flagFromText(const QString& text);

// A stored colour: red in the low byte, green, then blue. Negative values
// name system colours; those we know map to the palette (window background
// and window text), others give nothing.
std::optional<QColor> colorFromText(const QString& text);

// The default face of a new document and the size it is shown at.
inline const QString DefaultEditorFontName = ProportionalGothicFace;
constexpr double DefaultEditorFontSize = 9.75;
