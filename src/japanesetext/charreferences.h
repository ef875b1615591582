#pragma once

#include "encoding/textencoding.h"

#include <QString>
#include <QStringView>

// Character references written into the page's text and read back.
// Each works on the part of the page from `from` up to `to`, the rest of the
// page telling what is markup; tags, comments, SCRIPT and STYLE stay byte for
// byte.

enum class ReferenceChoice : quint8 {
    Unencodable, // only the characters the page's encoding cannot hold
    NonAscii,    // every character past ASCII
};

// The chosen characters of the text as "&#x1F600;" (upper-case hex, a
// surrogate pair as one reference). Bytes that did not decode when the page
// was opened (see isRawByte) stay as they are.
QString toCharacterReferences(QStringView page, int from, int to, TextEncoding encoding,
                              ReferenceChoice choice);

// Named and numeric references in the text as their characters, except
// those that keep the markup's meaning (&amp; &lt; &gt; &quot; and the
// references to "&", "<", ">", '"' written with numbers), those the
// encoding cannot hold, and those that name no character.
QString fromCharacterReferences(QStringView page, int from, int to, TextEncoding encoding);

// "<", ">" and "&" as "&lt;", "&gt;" and "&amp;" everywhere in the text:
// program code pasted into a page, which holds no markup of its own.
QString escapeMarkupCharacters(QStringView text);

// True when a file in the encoding can hold the character (a whole code
// point: one QChar or a surrogate pair).
bool encodingHolds(TextEncoding encoding, QStringView character);
