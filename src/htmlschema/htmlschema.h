#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <span>

// What the editor knows of HTML's vocabulary, HTML 4.01 and HTML5 together:
// the elements, which of them are void (never have an end tag), the
// attributes each takes, the values of the attributes that take a fixed set
// of them, and the named character references. One table for every part of
// the editor that needs names: closing tags, completion, tag matching, the
// page checker.
//
// Names are given in lower case and looked up in any case.
namespace HtmlSchema {

// Every element name, sorted.
const QList<QString>& elementNames();
bool isElement(QStringView name);
// BR, IMG, HR, META, INPUT, LINK, AREA, BASE, COL, EMBED, PARAM, SOURCE,
// TRACK, WBR, and BASEFONT, FRAME, ISINDEX and KEYGEN of older HTML.
bool isVoidElement(QStringView name);

// The attributes every element takes (id, class, style, lang, dir, the
// mouse and key events, and HTML5's global ones), sorted.
const QList<QString>& globalAttributes();
// The element's own attributes followed by nothing else, sorted; empty for
// an unknown element.
QList<QString> ownAttributes(QStringView element);
// Own and global attributes together, sorted, without repeats. An unknown
// element takes the global ones.
QList<QString> attributesOf(QStringView element);

// True for the attributes written without a value in HTML (CHECKED,
// NOSHADE, NOWRAP, DISABLED...).
bool isBooleanAttribute(QStringView attribute);

// The values an attribute of an element takes, in the order they are
// usually chosen; empty when the value is free text (a URL, a number).
// ALIGN of IMG differs from ALIGN of P, TYPE of INPUT from TYPE of OL.
QList<QString> attributeValues(QStringView element, QStringView attribute);

// One named character reference: "&name;" stands for one or two characters.
struct CharacterReference {
    const char* name; // without "&" and ";"
    char32_t first;
    char32_t second; // 0 for a single character
    bool alsoWithoutSemicolon; // "&amp" and the other old names
    QString characters() const;
};
// The full HTML5 table, sorted by name (code-point order: capitals first).
std::span<const CharacterReference> characterReferences();

} // namespace HtmlSchema
