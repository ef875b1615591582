#include "japanesetext/namedreferences.h"

#include <array>
#include <utility>

// The names Japanese pages use most; a name not here stays a reference,
// which is never wrong, only less readable.
QString NamedReferenceCharacters(QStringView name) {
    static constexpr std::array<std::pair<const char16_t*, char32_t>, 40> names{{
        {u"nbsp", 0x00A0},   {u"copy", 0x00A9},  {u"reg", 0x00AE},    {u"trade", 0x2122},
        {u"yen", 0x00A5},    {u"times", 0x00D7}, {u"divide", 0x00F7}, {u"middot", 0x00B7},
        {u"laquo", 0x00AB},  {u"raquo", 0x00BB}, {u"hellip", 0x2026}, {u"mdash", 0x2014},
        {u"ndash", 0x2013},  {u"lsquo", 0x2018}, {u"rsquo", 0x2019},  {u"ldquo", 0x201C},
        {u"rdquo", 0x201D},  {u"bull", 0x2022},  {u"deg", 0x00B0},    {u"plusmn", 0x00B1},
        {u"sect", 0x00A7},   {u"para", 0x00B6},  {u"larr", 0x2190},   {u"uarr", 0x2191},
        {u"rarr", 0x2192},   {u"darr", 0x2193},  {u"hearts", 0x2665}, {u"spades", 0x2660},
        {u"clubs", 0x2663},  {u"diams", 0x2666}, {u"euro", 0x20AC},   {u"pound", 0x00A3},
        {u"cent", 0x00A2},   {u"apos", 0x0027},  {u"ensp", 0x2002},   {u"emsp", 0x2003},
        {u"thinsp", 0x2009}, {u"shy", 0x00AD},   {u"dagger", 0x2020}, {u"micro", 0x00B5},
    }};
    for (const auto& [entry, codePoint] : names) {
        if (name == QStringView(entry)) {
            const char32_t c = codePoint;
            return QString::fromUcs4(&c, 1);
        }
    }
    return QString();
}
