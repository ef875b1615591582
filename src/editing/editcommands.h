#pragma once

class Clock;
class QPlainTextEdit;

// The edit commands of a document's text box, shared by the Edit menu and the
// toolbar. They use the text box's own clipboard and undo behaviour.

void EditUndo(QPlainTextEdit* textBox);
// Takes back the last undo.
void editRedo(QPlainTextEdit* textBox);
// Cut and copy leave the clipboard alone when nothing is selected.
void EditCut(QPlainTextEdit* textBox);
void EditCopy(QPlainTextEdit* textBox);
void EditPaste(QPlainTextEdit* textBox);
// Deletes the selection; nothing happens without one.
void EditClear(QPlainTextEdit* textBox);
void editSelectAll(QPlainTextEdit* textBox);

// Replaces the selection with the current date and time (dateTimeText) as one
// undoable edit, the caret after it. The clipboard is not used, and the focus
// stays where it is.
void insertDateTime(QPlainTextEdit* textBox, const Clock& clock);
