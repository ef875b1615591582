#pragma once

#include "html/htmlscanner.h"

#include <QColor>

#include <array>

// Contrast as the web's accessibility guidelines measure it: the relative
// luminance of sRGB colours, and the ratio (lighter + 0.05) / (darker + 0.05),
// from 1 (the same) to 21 (black on white). Colours are taken at the 8 bits
// per channel that the screen shows.
double relativeLuminance(const QColor& color);
double contrastRatio(const QColor& a, const QColor& b);

// True when dark text reads better than light text on the background.
bool isLightBackground(const QColor& background);

// The colour with its hue kept, darkened on a light background or lightened
// on a dark one just until it stands at the given contrast against the
// background. A colour that already does is returned as it is.
QColor withContrast(const QColor& color, const QColor& background, double minimum);

// The least contrast every highlighted kind keeps against the background.
inline constexpr double MinimumHighlightContrast = 3.0;

// One colour per HtmlToken, indexed by its value.
using HighlightColors = std::array<QColor, HtmlTokenCount>;

// Colours for the background the user chose: a palette for light backgrounds
// or one for dark backgrounds, each colour then brought to at least
// MinimumHighlightContrast against the background and against
// markBackgroundFor(background), where the tags under the caret are marked.
HighlightColors highlightColorsFor(const QColor& background);

// A tint of the background that marks a range (the tag under the caret and
// its partner) while text of every highlighted kind stays readable on it.
QColor markBackgroundFor(const QColor& background);
