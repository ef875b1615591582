#pragma once

#include "encoding/textencoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

// The quick form of detection: what decodeText finds out about a page, found
// by the same rules (detectEncoding) without converting the page where its
// bytes allow that, so that a search reads most pages at the speed of its
// memory. Nothing where they do not (UTF-16, NUL bytes or escapes anywhere,
// a 7-bit page that declares ISO-2022-JP): those pages are decoded whole.
struct PageEncoding {
    TextEncoding encoding = TextEncoding::Cp932;
    bool bom = false;
    // Where the text begins: after the byte order mark.
    qsizetype start = 0;
};
std::optional<PageEncoding> quickEncoding(const QByteArray& bytes);

// Whether decodeText may read the bytes otherwise than as text in UTF-8,
// CP932 or EUC-JP: in UTF-16 (by its byte order mark) or ISO-2022-JP (by its
// escapes), or as no text page (by a NUL). In those three a character is the
// same bytes wherever it stands, so a page read in one of them holds a text
// only where its bytes hold the text's form; any other page must be decoded
// whole to be searched. Looks at the byte order mark and for NUL and ESC
// bytes only.
bool mayNeedWholeDecoding(QByteArrayView bytes);

// The quick read of CP932 and EUC-JP answers from tables read off the
// system's converter itself the first time (which characters of one, two
// and three bytes it takes), so its answers are the converter's. This reads
// them for the encoding now, so that a search can have it done while it
// does something else.
void prepareQuickRead(TextEncoding encoding);

// Every byte sequence of one character that the converter takes in the
// encoding (CP932 or EUC-JP), in order.
QList<QByteArray> characterCodes(TextEncoding encoding);
