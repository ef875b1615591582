#pragma once

#include "encoding/textcodec.h"

#include <QByteArrayView>

// Measures that decide which encoding a page without a byte order mark or a
// usable declaration is in. Each reads the bytes once and converts nothing.

// The bytes as UTF-8.
struct Utf8Profile {
    // Well-formed characters of two to four bytes.
    qsizetype characters = 0;
    // Ill-formed pieces: a byte that begins no character, or a lead byte with
    // the continuation bytes that fit it before the character breaks off.
    qsizetype faults = 0;
    // The last piece is a character cut short by the end of the bytes, as
    // when a file was truncated.
    bool cutShortAtEnd = false;

    bool hasEightBitBytes() const { return characters > 0 || faults > 0; }
    bool isValid() const { return faults == 0; }
    // Valid UTF-8 with non-ASCII characters, or UTF-8 but for a few stray
    // bytes: at least four well-formed characters for every fault, a
    // character cut short at the very end not counted. A page in CP932 or
    // EUC-JP rarely gets near that, because their kana and most kanji are
    // ill-formed as UTF-8.
    bool looksLikeUtf8() const;
};

Utf8Profile profileUtf8(QByteArrayView bytes);

// How much the bytes read like Japanese text in CP932 or EUC-JP: each
// hiragana, katakana and kanji of the first level of JIS X 0208 (the
// commonly used ones) counts one point, each half-width katakana one point
// against. Only the codes are read; validity is the converter's to decide.
qsizetype japaneseScore(QByteArrayView bytes, TextEncoding encoding);
