#pragma once

#include <QString>

// Texts are measured in columns as a Japanese console shows them: a character
// whose CP932 form takes two bytes counts 2, and so does one whose single
// byte is a control code below 16 or lies above 223; every other CP932
// character counts 1 (half-width katakana included). A character without a
// CP932 form counts by its East Asian width: wide and full-width ones 2, the
// rest 1. A surrogate pair is one character.

// Columns of one character, given as its code point.
int characterWidth(char32_t character);

// The sum of the column widths of the text's characters.
qint32 DisplayWidth(const QString& text);

// How a text handed to TruncateToWidth ends: as it stands, or cut short by
// the caller, who has left out the rest (it then always ends in "...").
enum class TextEnd { Whole, CutShort };

// Cuts the text to at most limit columns for a caption or menu item; the
// result is never wider than the limit. A text that fits comes back whole.
// A wider text is cut to exactly limit columns ending in "..." (limit - 1
// when a double-width character stands where "..." begins). A text cut short
// ends in "..." even when it would fit, cut further when it and the "..." do
// not fit. With a limit below 3 the text is cut without "...". Every
// character stands for itself: "*" is no mark.
QString TruncateToWidth(const QString& text, qint32 limit, TextEnd end = TextEnd::Whole);

// A window caption for a file: its name without the folder, at most 50
// columns. Both "/" and "\" separate folders.
QString FileNameCaption(const QString& path);
