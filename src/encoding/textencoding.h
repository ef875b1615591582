#pragma once

#include <QChar>

// The encodings a document's file may be in.
enum class TextEncoding { Cp932, Utf8, EucJp, Iso2022Jp, Utf16Le, Utf16Be };

// The placeholder that stands for a byte that does not decode, and the test
// for one. Placeholders are lone low surrogates (U+DC00 to U+DCFF), which no
// valid byte sequence of any of the encodings decodes to. Bytes below 0x80
// get one only in UTF-16 and ISO-2022-JP, where they can be invalid.
inline constexpr char16_t RawByteBase = 0xDC00;

inline QChar rawByteCharacter(uchar byte) {
    return QChar(char16_t(RawByteBase + byte));
}

inline bool isRawByte(QChar character) {
    return character.unicode() >= RawByteBase && character.unicode() <= RawByteBase + 0xFF;
}
