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

// Whether the system's converter decodes every byte in the encoding (CP932
// or EUC-JP), answered from tables that are read off the converter itself
// the first time (which characters of one, two and three bytes it takes), so
// the answer is the converter's. Nothing for other encodings.
std::optional<bool> decodesWhole(QByteArrayView bytes, TextEncoding encoding);

// Reads the converter's tables for the encoding (CP932 or EUC-JP) now, so
// that a search can have it done while it does something else.
void prepareQuickRead(TextEncoding encoding);

// Every byte sequence of one character that the converter takes in the
// encoding (CP932 or EUC-JP), in order.
QList<QByteArray> characterCodes(TextEncoding encoding);
