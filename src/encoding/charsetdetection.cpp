#include "encoding/charsetdetection.h"

namespace {

bool isContinuation(uchar b) {
    return (b & 0xC0) == 0x80;
}

struct Utf8Piece {
    // Bytes of the character, 0 when it is ill-formed.
    int length = 0;
    // Bytes of the ill-formed piece.
    int faultLength = 0;
    // The ill-formed piece was cut short by the end of the bytes.
    bool cutShort = false;
};

// The UTF-8 character that begins at i (a byte below 0x80 excluded).
// Overlong forms, surrogates and values past U+10FFFF are ill-formed.
Utf8Piece pieceAt(QByteArrayView bytes, qsizetype i) {
    const uchar b = uchar(bytes[i]);
    uchar low = 0x80, high = 0xBF; // range of the second byte
    int length = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return {0, 1, false};
    }
    for (int k = 1; k < length; ++k) {
        if (i + k >= bytes.size())
            return {0, k, true};
        const uchar next = uchar(bytes[i + k]);
        const bool fits = k == 1 ? next >= low && next <= high : isContinuation(next);
        if (!fits)
            return {0, k, false};
    }
    return {length, 0, false};
}

struct CodeRange {
    uint first;
    uint last;
    int points;
};

// Hiragana, katakana and first-level kanji of JIS X 0208 (rows 4, 5 and 16
// to 47) in the two encodings.
constexpr CodeRange Cp932Ranges[] = {
    {0x829F, 0x82F1, 1},
    {0x8340, 0x8396, 1},
    {0x889F, 0x9872, 1},
};
constexpr CodeRange EucJpRanges[] = {
    {0xA4A1, 0xA4F3, 1},
    {0xA5A1, 0xA5F6, 1},
    {0xB0A1, 0xCFD3, 1},
};

template <std::size_t N> int pointsOf(uint code, const CodeRange (&ranges)[N]) {
    for (const CodeRange& range : ranges) {
        if (code >= range.first && code <= range.last)
            return range.points;
    }
    return 0;
}

qsizetype cp932Score(QByteArrayView bytes) {
    qsizetype score = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar b = uchar(bytes[i]);
        if (b >= 0xA1 && b <= 0xDF) {
            --score; // a half-width katakana
            ++i;
        } else if (((b >= 0x81 && b <= 0x9F) || b >= 0xE0) && i + 1 < bytes.size()) {
            score += pointsOf(uint(b) << 8 | uchar(bytes[i + 1]), Cp932Ranges);
            i += 2;
        } else {
            ++i;
        }
    }
    return score;
}

qsizetype eucJpScore(QByteArrayView bytes) {
    qsizetype score = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar b = uchar(bytes[i]);
        if (b == 0x8E) {
            --score; // a half-width katakana
            i += 2;
        } else if (b == 0x8F) {
            i += 3; // JIS X 0212
        } else if (b >= 0xA1 && i + 1 < bytes.size()) {
            score += pointsOf(uint(b) << 8 | uchar(bytes[i + 1]), EucJpRanges);
            i += 2;
        } else {
            ++i;
        }
    }
    return score;
}

} // namespace

bool Utf8Profile::looksLikeUtf8() const {
    const qsizetype counted = faults - (cutShortAtEnd ? 1 : 0);
    return characters > 0 && counted * 4 <= characters;
}

Utf8Profile profileUtf8(QByteArrayView bytes) {
    Utf8Profile profile;
    for (qsizetype i = 0; i < bytes.size();) {
        if (uchar(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const Utf8Piece piece = pieceAt(bytes, i);
        if (piece.length > 0) {
            ++profile.characters;
            i += piece.length;
        } else {
            ++profile.faults;
            i += piece.faultLength;
            profile.cutShortAtEnd = piece.cutShort;
        }
    }
    return profile;
}

qsizetype japaneseScore(QByteArrayView bytes, TextEncoding encoding) {
    return encoding == TextEncoding::EucJp ? eucJpScore(bytes) : cp932Score(bytes);
}
