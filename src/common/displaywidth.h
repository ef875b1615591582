#pragma once

#include <QString>

// Texts are measured in columns as a Japanese console shows them: a character
// whose CP932 form takes two bytes counts 2, and so does one whose single
// byte is a control code below 16 or lies above 223; every other CP932
// character counts 1 (half-width katakana included). A character without a
// CP932 form counts by its East Asian width: wide and full-width ones 2, the
// rest 1. A surrogate pair is one character.

// Columns of one character, given as its code point.
int CharacterWidth(char32_t character);

// The sum of the column widths of the text's characters.
qint32 DisplayWidth(const QString& text);

// Cuts the text to at most limit columns for a caption or menu item. A text
// that fits and holds no "*" comes back whole. A wider text is cut to exactly
// limit columns ending in "..." (limit - 1 when a double-width character
// stands where "..." begins). A "*" marks a place to cut: the text ends there
// with "..." even when it would fit. With a limit below 3 the text is cut
// without "...".
QString TruncateToWidth(const QString& text, qint32 limit);

// A window caption for a file: its name without the folder, at most 50
// columns. Both "/" and "\" separate folders.
QString FileNameCaption(const QString& path);
