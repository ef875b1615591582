/*
 * Measures text in the columns a Japanese console gives it, and cuts text to a column limit.
 * Characters of the Basic Multilingual Plane are measured through a bit table that is built once,
 * on first use, by asking the CP932 converter for each code point's form. Characters above that
 * plane are measured by a binary search of the East Asian wide ranges. DisplayWidth and
 * TruncateToWidth walk the text with forEachCharacter, which joins surrogate pairs.
 * FileNameCaption cuts a bare file name to 50 columns.
 */
#include "encoding/displaywidth.h"

#include "common/filename.h"
#include "encoding/iconvconverter.h"

#include <algorithm>
#include <bitset>

namespace {

struct CodeRange {
    char32_t first;
    char32_t last;
};

// Wide (W) and full-width (F) characters of the Unicode East Asian Width
// property (Unicode 14), unassigned gaps inside wide blocks included.
constexpr CodeRange EastAsianWideRanges[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
    {0x3041, 0x3247},   {0x3250, 0x4DBF},   {0x4E00, 0xA4C6},   {0xA960, 0xA97C},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6B},
    {0xFF01, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x1B2FB}, {0x1F004, 0x1F004},
    {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F320},
    {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA},
    {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E},
    {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E},
    {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4},
    {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2},
    {0x1F6D5, 0x1F6DF}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7F0},
    {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAF6},
    {0x20000, 0x3FFFD},
};

// upper_bound finds the first range that starts after the character, so only the range before it
// can hold the character; this needs the table sorted and without overlaps. For example, 0x3042
// lands after {0x3041, 0x3247}, and 0x3042 <= 0x3247 gives wide. Anything below 0x1100 leaves
// after at begin, so it is narrow.
bool isEastAsianWide(char32_t character) {
    const auto after =
        std::upper_bound(std::begin(EastAsianWideRanges), std::end(EastAsianWideRanges), character,
                         [](char32_t c, const CodeRange& range) { return c < range.first; });
    return after != std::begin(EastAsianWideRanges) && character <= std::prev(after)->last;
}

// Which characters of the Basic Multilingual Plane count two columns. The
// CP932 side comes from the system's converter once, so that no code table is
// kept here; measuring is then one lookup per character.
class DoubleWidthTable {
public:
    // This runs 65536 conversions, once. A form of two bytes is wide, and a form of one byte is
    // wide by its value. No form, or a longer one, falls back to the East Asian width.
    DoubleWidthTable() {
        Cp932Converter converter;
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            if (QChar::isSurrogate(c))
                continue;
            const QByteArray form = converter.encodeCharacter(c);
            bool wide = false;
            if (form.size() == 2)
                wide = true;
            else if (form.size() == 1)
                wide = uchar(form[0]) < 16 || uchar(form[0]) > 223;
            else
                wide = isEastAsianWide(c);
            m_wide[c] = wide;
        }
    }
    bool isWide(char32_t c) const { return m_wide[c]; }

private:
    // The table is indexed by code point. Surrogate entries are skipped and stay false, so a lone
    // surrogate measures 1.
    std::bitset<0x10000> m_wide;
};

const DoubleWidthTable& doubleWidthTable() {
    // A function-local static is built on the first call, and C++ makes that first build happen
    // once even across threads.
    static const DoubleWidthTable table;
    return table;
}

// Each step yields one character; a lone surrogate counts as a character.
template <typename Visit> void forEachCharacter(const QString& text, Visit visit) {
    for (qsizetype i = 0; i < text.size();) {
        const QChar unit = text[i];
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // visit receives the code point and its [start, stop) range in UTF-16 units; returning
            // false ends the walk. For example, a high and low surrogate pair at index 4 yields
            // (code point, 4, 6).
            if (!visit(QChar::surrogateToUcs4(unit, text[i + 1]), i, i + 2))
                return;
            i += 2;
        } else {
            if (!visit(char32_t(unit.unicode()), i, i + 1))
                return;
            i += 1;
        }
    }
}

const QString Ellipsis = QStringLiteral("...");

} // namespace

int characterWidth(char32_t character) {
    if (character <= 0xFFFF)
        return doubleWidthTable().isWide(character) ? 2 : 1;
    return isEastAsianWide(character) ? 2 : 1;
}

qint32 DisplayWidth(const QString& text) {
    const DoubleWidthTable& table = doubleWidthTable();
    qint32 width = 0;
    forEachCharacter(text, [&](char32_t c, qsizetype, qsizetype) {
        // This applies the same rule as characterWidth, but fetches the table only once for the
        // whole text.
        width += (c <= 0xFFFF ? table.isWide(c) : isEastAsianWide(c)) ? 2 : 1;
        return true;
    });
    return width;
}

QString TruncateToWidth(const QString& text, qint32 limit, TextEnd end) {
    // A text cut short ends in "..." in any case, so the room for it is kept
    // as for a text too wide.
    const bool cut = end == TextEnd::CutShort || DisplayWidth(text) > limit;
    // used counts the columns already in result.
    qint32 used = 0;
    QString result;
    bool stopped = false;
    forEachCharacter(text, [&](char32_t c, qsizetype start, qsizetype stop) {
        // This test comes before the character is measured: when exactly three columns are left,
        // "..." takes them. For example, with limit 10 and "abcdefghijkl" (width 12), the result
        // is "abcdefg..." at 10 columns. With limit 3, the result is just "...".
        if (used + 3 == limit && cut) {
            result += Ellipsis;
            stopped = true;
            return false;
        }
        const int width = characterWidth(c);
        // When the text is not cut, it fits whole, so this triggers only when cut is true. With a
        // limit below 3, the earlier test can never match, so the text is simply stopped without
        // "...".
        if (used + width > limit) {
            stopped = true;
            return false;
        }
        // A double-width character would leave only two columns, too few for "...". With wide
        // characters and limit 10, at used 6 the result is three characters plus "...", 9 columns.
        if (width == 2 && used + 4 == limit && cut) {
            result += Ellipsis;
            stopped = true;
            return false;
        }
        used += width;
        result += QStringView(text).sliced(start, stop - start);
        return true;
    });
    // A text cut short that ran out before its limit still shows its cut.
    if (!stopped && end == TextEnd::CutShort && used + 3 <= limit)
        result += Ellipsis;
    return result;
}

QString FileNameCaption(const QString& path) {
    // When bareFileName gives nothing, the whole path is cut instead.
    return TruncateToWidth(bareFileName(path).value_or(path), 50);
}
