#pragma once

#include <QString>

// What searching remembers for the whole run. The direction's values are the
// indexes of the find dialog's options "上へ(&U)" and "下へ(&D)"; a run starts
// searching forward.
enum class FindDirection { Backward = 0, Forward = 1 };

struct FindState {
    // The text searched for last (a regular expression when
    // RegularExpression is set).
    QString FindText;
    FindDirection direction = FindDirection::Forward;
    // Letter case must match; otherwise both sides are compared case-folded.
    bool MatchCase = false;
    // The search text was edited, or a dialog opened, since the last search:
    // the next search starts at the selection itself instead of one
    // character further.
    bool FindTextChanged = false;
    // The selection start of the searched text box after the last search.
    qsizetype LastFoundStart = 0;

    // What the replace dialog puts in place of a match; with a regular
    // expression "\1" to "\9" stand for its groups and "\0" for the match.
    QString ReplaceText;
    // The search text is a regular expression. Only the replace dialog offers
    // it; a search from the find dialog is always for the plain text.
    bool RegularExpression = false;
};
