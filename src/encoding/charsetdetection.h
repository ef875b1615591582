#pragma once

#include "encoding/textcodec.h"

#include <QByteArrayView>

#include <optional>

// Which encoding a page is in, decided by one set of rules (detectEncoding)
// that two forms of detection read: decodeText, which converts the page where
// a rule asks whether it is valid in an encoding, and quickEncoding
// (quickdetection.h), which reads the bytes only and leaves a page it cannot
// tell that way to decodeText. The measures below read the bytes once and
// convert nothing.

// The encoding whose byte order mark the bytes begin with: UTF-8, UTF-16LE
// or UTF-16BE.
std::optional<TextEncoding> byteOrderMarkEncoding(QByteArrayView bytes);

// What a byte begins in UTF-8: a character of `length` bytes whose second
// byte lies in [low, high] (the rest in 80 to BF), or nothing (length 0).
// Overlong forms, surrogates and values past U+10FFFF are thereby ill-formed.
struct Utf8Lead {
    int length = 0;
    uchar low = 0x80;
    uchar high = 0xBF;
};

inline Utf8Lead utf8Lead(uchar b) {
    if (b >= 0xC2 && b <= 0xDF)
        return {2};
    if (b >= 0xE0 && b <= 0xEF)
        return {3, uchar(b == 0xE0 ? 0xA0 : 0x80), uchar(b == 0xED ? 0x9F : 0xBF)};
    if (b >= 0xF0 && b <= 0xF4)
        return {4, uchar(b == 0xF0 ? 0x90 : 0x80), uchar(b == 0xF4 ? 0x8F : 0xBF)};
    return {};
}

// What the rules ask of the bytes read as UTF-8.
struct Utf8Verdict {
    // No ill-formed piece.
    bool valid = true;
    // See Utf8Profile::looksLikeUtf8.
    bool looksLikeUtf8 = false;
    // A byte above 7F.
    bool eightBit = false;
};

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
    // Whether the bytes can still look like UTF-8 with bytesLeft more to
    // come, even if every one of them were half of a character.
    bool mayStillLookLikeUtf8(qsizetype bytesLeft) const;

    Utf8Verdict verdict() const { return {isValid(), looksLikeUtf8(), hasEightBitBytes()}; }
};

enum class Utf8Read {
    Whole,
    // Stops where the bytes can no longer look like UTF-8: the profile
    // then tells only that.
    WhileItMayLookLikeUtf8,
};
Utf8Profile profileUtf8(QByteArrayView bytes, Utf8Read read = Utf8Read::Whole);

// How much the bytes read like Japanese text in CP932 or EUC-JP: each
// hiragana, katakana and kanji of the first level of JIS X 0208 (the
// commonly used ones) counts one point, each half-width katakana one point
// against. Only the codes are read; validity is the converter's to decide.
qsizetype japaneseScore(QByteArrayView bytes, TextEncoding encoding);

// What the rules find.
struct Detection {
    // The bytes are no text page: they hold a NUL.
    bool notText = false;
    TextEncoding encoding = TextEncoding::Cp932;
    // Found by the byte order mark the bytes begin with.
    bool byteOrderMark = false;
};

// The questions the rules ask of a page, answered by a form of detection.
// Nothing for an answer means that the form cannot tell, which ends the
// detection without a result: only the quick form does that.
class EncodingProbe {
public:
    virtual ~EncodingProbe() = default;

    virtual std::optional<bool> holdsNul() = 0;
    virtual std::optional<bool> holdsEscape() = 0;
    virtual std::optional<Utf8Verdict> utf8() = 0;
    // Whether the system's converter decodes every byte in the encoding (in
    // ISO-2022-JP, an escape it does not know counts as a byte it does not
    // decode).
    virtual std::optional<bool> decodes(TextEncoding encoding) = 0;
    // The form's last word on what the rules found: the form may turn it
    // down (nothing) where it answered a question on a condition that the
    // page turns out not to meet.
    virtual std::optional<Detection> settle(const Detection& found) { return found; }
};

// The rules, in their order:
// 1. a byte order mark: UTF-8, UTF-16LE, UTF-16BE;
// 2. a NUL byte: no text page;
// 3. the charset the page declares in its first 1024 bytes (see
//    findCharsetDeclaration), when the bytes are valid in it (ISO-2022-JP:
//    and all 7-bit);
// 4. UTF-8, when the bytes look like it (Utf8Profile::looksLikeUtf8);
// 5. ISO-2022-JP, when every byte is 7-bit, escapes are present and they
//    decode; CP932 for other 7-bit bytes;
// 6. CP932 or EUC-JP, whichever decodes the bytes; when both do, the one in
//    which they read more like Japanese (japaneseScore), CP932 on a tie;
//    when neither does, CP932 (decodeText keeps the bytes that do not
//    decode as placeholders).
// decodeText converts a page at most twice on the way.
std::optional<Detection> detectEncoding(QByteArrayView bytes, EncodingProbe& probe);
