/*
 * Turns menu and toolbar item numbers into MarkupCommand values. Lists, styles and phrase elements
 * come from fixed tables, headings, links and colours are built from their parameters, and user
 * tags come from the registered tag table. Each command carries a code made of its group letters
 * and item number, which composeMarkup later reads to choose the layout.
 */
#include "markup/markupcommands.h"

#include "markup/usertagtable.h"

#include <array>

namespace {

struct TagPair {
    const char16_t* start;
    const char16_t* end;
};

// Item 6 is the empty pair, so the lone list item gets no list tags.
constexpr std::array<TagPair, 6> ListTags{{
    {u"<OL>", u"</OL>"},
    {u"<UL>", u"</UL>"},
    {u"<MENU>", u"</MENU>"},
    {u"<DL>", u"</DL>"},
    {u"<DIR>", u"</DIR>"},
    {u"", u""},
}};

// The order gives the styleCommand item numbers 1 to 15. Line break and rule have no end tag, and
// the comment item uses the comment delimiters as its tags.
constexpr std::array<TagPair, 15> StyleTags{{
    {u"<B>", u"</B>"},
    {u"<I>", u"</I>"},
    {u"<U>", u"</U>"},
    {u"<TT>", u"</TT>"},
    {u"<!--", u"-->"},
    {u"<LEFT>", u"</LEFT>"},
    {u"<CENTER>", u"</CENTER>"},
    {u"<RIGHT>", u"</RIGHT>"},
    {u"<JUSTIFY>", u"</JUSTIFY>"},
    {u"<P>", u"</P>"},
    {u"<BR>", u""},
    {u"<HR>", u""},
    {u"<STRIKE>", u"</STRIKE>"},
    {u"<SUP>", u"</SUP>"},
    {u"<SUB>", u"</SUB>"},
}};

constexpr std::array<TagPair, 8> TermTags{{
    {u"<EM>", u"</EM>"},
    {u"<STRONG>", u"</STRONG>"},
    {u"<CODE>", u"</CODE>"},
    {u"<KBD>", u"</KBD>"},
    {u"<VAR>", u"</VAR>"},
    {u"<SAMP>", u"</SAMP>"},
    {u"<DFN>", u"</DFN>"},
    {u"<CITE>", u"</CITE>"},
}};

QString code(const char* group, int item) {
    // code("HD", 3) gives "HD3".
    return QLatin1String(group) + QString::number(item);
}

// Item numbers come from the fixed menu and button arrays; one outside the
// table gives empty tags rather than reading past it.
template <std::size_t Size>
MarkupCommand fromTable(const std::array<TagPair, Size>& table, const char* group, int item) {
    // Item 0, or item 16 for StyleTags, gives empty tags with code "PR0" or "PR16".
    if (item < 1 || std::size_t(item) > Size)
        return {QString(), QString(), code(group, item)};
    const TagPair& pair = table[std::size_t(item) - 1];
    return {QString::fromUtf16(pair.start), QString::fromUtf16(pair.end), code(group, item)};
}

} // namespace

MarkupCommand headingCommand(int level) {
    const QString n = QString::number(level);
    // The level is not range-checked: level 7 gives <H7> and </H7> with code "HD7".
    return {QStringLiteral("<H") + n + u'>', QStringLiteral("</H") + n + u'>', code("HD", level)};
}

MarkupCommand listCommand(int item) {
    return fromTable(ListTags, "LT", item);
}

MarkupCommand styleCommand(int item) {
    return fromTable(StyleTags, "PR", item);
}

MarkupCommand termCommand(int item) {
    return fromTable(TermTags, "TM", item);
}

QString mailStartTag(const QString& emailAddress) {
    if (emailAddress.isEmpty())
        return QStringLiteral("<A HREF=\"mailto:\">");
    // With an address, the address goes into the mailto link and again after the start tag, so it
    // becomes the link text that the end tag closes.
    return QStringLiteral("<A HREF=\"mailto:") + emailAddress + QStringLiteral("\">") + emailAddress;
}

MarkupCommand linkCommand(int item, const QString& emailAddress) {
    switch (item) {
    case 1:
        return {QStringLiteral("<A HREF=\"http:\">"), QStringLiteral("</A>"), code("LK", 1)};
    case 2:
        return {QStringLiteral("<IMG SRC=\""), QStringLiteral("\">"), code("LK", 2)};
    case 3:
        return {mailStartTag(emailAddress), QStringLiteral("</A>"), code("LK", 3)};
    default:
        return {QString(), QString(), code("LK", item)};
    }
}

QString colorValue(quint32 colorRef) {
    auto hex = [](quint32 component) {
        // Each component is masked to one byte and written as two upper-case hex digits, padded
        // with a zero.
        return QStringLiteral("%1").arg(component & 0xFF, 2, 16, QChar(u'0')).toUpper();
    };
    // Red comes from the low byte; 0x00336699 gives red 99, green 66 and blue 33, so the value is
    // "#996633" in quotes.
    return QStringLiteral("\"#") + hex(colorRef) + hex(colorRef >> 8) + hex(colorRef >> 16) + u'"';
}

MarkupCommand colorCommand(quint32 colorRef) {
    // The quoted value stands as the start tag with no end tag, so it is inserted around the
    // selection or at the caret.
    return {colorValue(colorRef), QString(), QStringLiteral("CO")};
}

MarkupCommand userTagCommand(const UserTagTable& table, int item) {
    const qsizetype index = item - 1;
    // QList::value gives an empty string for an index out of range, so an unknown item, or an end
    // list shorter than the start list, gives empty tags.
    return {table.StartTags.value(index), table.EndTags.value(index), code("US", item)};
}
