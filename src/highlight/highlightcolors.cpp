#include "highlight/highlightcolors.h"

#include <algorithm>
#include <cmath>

namespace {

double linearChannel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Hand-picked for white paper and for a black screen; both are corrected for
// the actual background afterwards.
constexpr std::array<QRgb, HtmlTokenCount> LightPalette = {
    0x0033b3, // tag name: blue
    0x9c4a00, // attribute name: brown
    0x067d17, // attribute value: green
    0x767676, // comment: grey
    0xa0209e, // character reference: magenta
    0x6a5a00, // doctype: olive
    0x005f73, // script and style: teal
};
constexpr std::array<QRgb, HtmlTokenCount> DarkPalette = {
    0x7aa6ff, // tag name
    0xe8a867, // attribute name
    0x8fd18f, // attribute value
    0x9a9a9a, // comment
    0xee8fe8, // character reference
    0xd8c878, // doctype
    0x66c8d2, // script and style
};

} // namespace

double relativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * linearChannel(rgb.red()) + 0.7152 * linearChannel(rgb.green()) +
           0.0722 * linearChannel(rgb.blue());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isLightBackground(const QColor& background) {
    return contrastRatio(Qt::black, background) >= contrastRatio(Qt::white, background);
}

namespace {

// The colour moved in lightness, hue kept, until it stands at the contrast
// against every background; darker when the first background is light.
QColor withContrastAgainst(const QColor& color, std::initializer_list<QColor> backgrounds,
                           double minimum) {
    auto enough = [&](const QColor& c) {
        return std::all_of(backgrounds.begin(), backgrounds.end(),
                           [&](const QColor& bg) { return contrastRatio(c, bg) >= minimum; });
    };
    if (enough(color))
        return color;
    // Black or white reaches 4.5:1 on the side isLightBackground picks, so the
    // search ends within [0, 1]. Halving the step finds the lightness nearest
    // the original that is still enough.
    const bool darken = isLightBackground(*backgrounds.begin());
    const QColor hsl = color.toHsl();
    const float hue = hsl.hslHueF();
    const float saturation = hsl.hslSaturationF();
    float good = darken ? 0.0f : 1.0f;
    float bad = hsl.lightnessF();
    for (int step = 0; step < 16; ++step) {
        const float middle = (good + bad) / 2;
        if (enough(QColor(QColor::fromHslF(hue, saturation, middle).rgb())))
            good = middle;
        else
            bad = middle;
    }
    const QColor result(QColor::fromHslF(hue, saturation, good).rgb());
    // Rounding to 8 bits may cost a hair of contrast; black or white does not.
    if (!enough(result))
        return darken ? QColor(Qt::black) : QColor(Qt::white);
    return result;
}

} // namespace

QColor withContrast(const QColor& color, const QColor& background, double minimum) {
    return withContrastAgainst(color, {background}, minimum);
}

HighlightColors highlightColorsFor(const QColor& background) {
    const auto& palette = isLightBackground(background) ? LightPalette : DarkPalette;
    // The tags under the caret are marked with a tint: their colours hold there too.
    const QColor mark = markBackgroundFor(background);
    HighlightColors colors;
    for (int kind = 0; kind < HtmlTokenCount; ++kind)
        colors[kind] = withContrastAgainst(QColor(palette[kind]), {background, mark},
                                           MinimumHighlightContrast);
    return colors;
}

QColor markBackgroundFor(const QColor& background) {
    // A faint yellow on light paper, a faint blue on dark: 80 % background.
    const QColor accent = isLightBackground(background) ? QColor(0xffd84d) : QColor(0x3d6fd6);
    const QColor bg = background.toRgb();
    auto mix = [](int b, int a) { return (b * 4 + a) / 5; };
    return QColor(mix(bg.red(), accent.red()), mix(bg.green(), accent.green()),
                  mix(bg.blue(), accent.blue()));
}
