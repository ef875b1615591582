#pragma once

#include "editing/findstate.h"

#include <QRegularExpression>
#include <QString>

#include <optional>

// Searching a document's text once, as "検索(&F)" and "次を検索(&N)" do.
//
// Positions are UTF-16 offsets into the text with "\n" line ends, the
// positions of the text box's cursor.

struct TextMatch {
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const TextMatch&, const TextMatch&) = default;
};

// Searches text for state.FindText from the selection start s, never
// wrapping around either end of the text:
//   - a repeat (the search text unchanged and s where the last search left
//     the selection) starts one character further, so a match that is
//     selected is passed over and overlapping matches are found in turn;
//   - forward, the first match that begins at s (s + 1 for a repeat) or later;
//   - backward, the last match that begins at s - 1 or earlier (fresh or
//     repeated alike), so a match ending right at the caret is found;
//   - letter case counts only with state.MatchCase.
// Afterwards state.LastFoundStart is the selection start as it now stands
// (the match's, or s when nothing was found) and state.FindTextChanged is
// false. An empty search text or an invalid regular expression finds nothing.
std::optional<TextMatch> FindNext(const QString& text, qsizetype selectionStart, FindState& state);

// The first match of the state's search that begins at from or later, or the
// last one that begins at from or earlier when backward is set; the state is
// left as it is. FindNext and the replace commands share it.
std::optional<TextMatch> matchFrom(const QString& text, qsizetype from, bool backward,
                                   const FindState& state);

// The regular expression the state searches with (only meaningful with
// state.RegularExpression): case-insensitive unless MatchCase, "^" and "$" at
// every line.
QRegularExpression searchExpression(const FindState& state);

// Qt's description of what is wrong with the search text as a regular
// expression; empty for a valid one and for a plain-text search.
QString patternError(const FindState& state);

// The message for a search that found nothing: the search text as typed, cut
// to 50 columns with "...", in double quotes, padded with blanks to 52
// columns, then a line end and "が見つかりません。".
QString notFoundMessage(const QString& findText);
