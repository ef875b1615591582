#pragma once

#include <QString>
#include <QStringView>

// The width and kana conversions of "文字の変換(&V)". Each one changes the
// characters of its own range and nothing else, so ① or ㈱ stay as they are.
enum class TextConversion : quint8 {
    AlphanumericToHalfWidth, // "英数字を半角に": Ａ１ → A1
    AlphanumericToFullWidth, // "英数字を全角に": A1 → Ａ１
    HalfWidthKatakanaToFull, // "半角ｶﾀｶﾅを全角に": ｶﾞ → ガ, ｡ → 。
    HiraganaToKatakana,      // "ひらがなをカタカナに"
    KatakanaToHiragana,      // "カタカナをひらがなに"
    WideSpaceToHalfWidth,    // "全角スペースを半角に"
};

// The plain characters converted, as they stand (no markup is looked for).
// The conversions are ICU's transforms, each created the first time it is
// used.
QString convertCharacters(QStringView text, TextConversion conversion);

// The part of the page from `from` up to `to` with its text converted and
// its markup (tag names, attributes and values, comments, SCRIPT and STYLE,
// character references) left byte for byte; the rest of the page tells
// what is markup.
QString convertPageText(QStringView page, int from, int to, TextConversion conversion);
