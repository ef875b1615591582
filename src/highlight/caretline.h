#pragma once

#include <QString>

#include <optional>

class QTextCursor;
class QTextDocument;

// Lines and columns as the user counts them: both from 1, lines being the
// document's blocks (the text box does not wrap).

// The line that "指定行へ移動(&G)..." goes to for the typed text. The text is a
// whole number in ASCII or full-width digits, spaces around it allowed. A
// number past the last line goes to the last line (the user wants the end).
// Anything else is refused with nothing, and so are 0 and negative numbers:
// there is no line 0, and quietly taking line 1 would hide the slip of a key.
std::optional<int> parseLineNumber(const QString& typed, int lineCount);

// The caret position of the start of a line (1 = first); a line past the
// end gives the start of the last line.
int lineStartPosition(const QTextDocument& document, int line);

struct LineColumn {
    int line = 1;
    int column = 1;
    friend bool operator==(const LineColumn&, const LineColumn&) = default;
};

// The caret's line and column: the column counts characters before the caret
// in its line, a surrogate pair (an emoji, a rare kanji) as one.
LineColumn caretLineColumn(const QString& lineText, int lineIndex, int positionInLine);
LineColumn caretLineColumn(const QTextCursor& cursor);

// "12 行 : 5 桁" for the status bar.
QString lineColumnText(const LineColumn& where);
