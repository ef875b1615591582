#pragma once

#include <QString>

struct UserTagTable;

// The start tag, end tag and command code one markup command hands to
// composeMarkup.
struct MarkupCommand {
    QString startTag;
    QString endTag;
    QString code;

    friend bool operator==(const MarkupCommand&, const MarkupCommand&) = default;
};

// Headings, group "HD": level 1 to 6.
MarkupCommand headingCommand(int level);

// Lists, group "LT": 1 numbered, 2 bulleted, 3 menu, 4 definition list,
// 5 directory, 6 one list item (no list tags).
MarkupCommand listCommand(int item);

// Character styles, alignment and paragraph elements, group "PR", items 1 to
// 15: 1-5 bold, italic, underline, fixed pitch, comment; 6-9 left, centre,
// right, justify; 10-12 paragraph, line break, rule; 13-15 strike-through,
// superscript, subscript.
MarkupCommand styleCommand(int item);

// Menus and toolbar rows that show part of the style family number their
// items from 1; adding the offset gives the styleCommand item.
namespace StyleItemOffset {
constexpr int Alignment = 5;  // left, centre, right, justify
constexpr int Paragraph = 9;  // paragraph, line break, rule
constexpr int ExtraStyle = 12; // strike-through, superscript, subscript
} // namespace StyleItemOffset

// Phrase elements, group "TM", items 1 to 8 (EM, STRONG, CODE, KBD, VAR, SAMP,
// DFN, CITE).
MarkupCommand termCommand(int item);

// Links, group "LK": 1 link, 2 image, 3 mail link to the user's e-mail
// address (callers read it from the settings at each use, so a changed
// address is used at once).
MarkupCommand linkCommand(int item, const QString& emailAddress);

// The mail link's start tag: with an address it links to the address and
// shows it as the link's text; without one it is the bare form.
QString mailStartTag(const QString& emailAddress);

// The colour command, code "CO": the value "#RRGGBB" in double quotes and no
// end tag. The colour has red in the low byte, green next, blue third.
MarkupCommand colorCommand(quint32 colorRef);
QString colorValue(quint32 colorRef);

// Registered tag i (1 for the first), group "US".
MarkupCommand userTagCommand(const UserTagTable& table, int item);

// The value name of the user's e-mail address under the product key.
inline const QString EMailAddressValue = QStringLiteral("EMailAddress");
