#pragma once

#include <QString>
#include <QStringView>

#include "encoding/textcodec.h"

// How many characters a reader of the page sees: markup, comments, SCRIPT
// and STYLE contents and line ends do not count, a character reference
// counts as one character and so does a surrogate pair (an emoji, a rare
// kanji). Spaces and tabs in the text count: the count is of the source's
// text, not of the laid-out page.
int readerCharacterCount(QStringView text);

// The same count for the part of the text from `from` up to `to`, the rest
// of the page telling what is markup. A reference counts when it begins in
// the part.
int readerCharacterCount(QStringView text, int from, int to);

// "本文 1,234 字", or with a selection "選択 56 字 / 本文 1,234 字".
QString characterCountText(int pageCount, int selectionCount = -1);

// The tooltip: the lines of the page and the bytes its file would have,
// saved in the given form: "12 行 / 3,456 バイト (Shift_JIS)".
QString characterCountToolTip(const QString& text, const TextFormat& format);
