#pragma once

#include "encoding/textencoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

// What decodeText finds out about a page, found without converting the page
// where its bytes allow that, so that a search reads most pages at the speed
// of its memory. Nothing where they do not (UTF-16, ISO-2022-JP, NUL bytes,
// a declared ISO-2022-JP): those pages are decoded whole.
struct PageEncoding {
    TextEncoding encoding = TextEncoding::Cp932;
    bool bom = false;
    // Where the text begins: after the byte order mark.
    qsizetype start = 0;
};
std::optional<PageEncoding> quickEncoding(const QByteArray& bytes);

// The quick read of CP932 and EUC-JP answers from tables read off the
// system's converter itself the first time (which characters of one, two
// and three bytes it takes), so its answers are the converter's. This reads
// them for the encoding now, so that a search can have it done while it
// does something else.
void prepareQuickRead(TextEncoding encoding);

// Every byte sequence of one character that the converter takes in the
// encoding (CP932 or EUC-JP), in order.
QList<QByteArray> characterCodes(TextEncoding encoding);
