/*
 * Each edit command forwards to the given text box and does nothing when the pointer is null.
 */
#include "editing/editcommands.h"

#include "common/clock.h"
#include "common/textboxedit.h"
#include "editing/datetimetext.h"

#include <QPlainTextEdit>
#include <QTextCursor>

void EditUndo(QPlainTextEdit* textBox) {
    if (textBox)
        textBox->undo();
}

void editRedo(QPlainTextEdit* textBox) {
    if (textBox)
        textBox->redo();
}

void EditCut(QPlainTextEdit* textBox) {
    if (textBox && textBox->textCursor().hasSelection())
        textBox->cut();
}

void EditCopy(QPlainTextEdit* textBox) {
    if (textBox && textBox->textCursor().hasSelection())
        textBox->copy();
}

void EditPaste(QPlainTextEdit* textBox) {
    if (textBox)
        textBox->paste();
}

void EditClear(QPlainTextEdit* textBox) {
    if (!textBox)
        return;
    // textCursor() returns a copy, so the deletion is made through that copy and setTextCursor
    // then puts the caret where the deletion left it.
    QTextCursor cursor = textBox->textCursor();
    if (!cursor.hasSelection())
        return;
    cursor.removeSelectedText();
    textBox->setTextCursor(cursor);
}

void editSelectAll(QPlainTextEdit* textBox) {
    if (textBox)
        textBox->selectAll();
}

void insertDateTime(QPlainTextEdit* textBox, const Clock& clock) {
    if (textBox)
        replaceSelection(textBox, dateTimeText(clock.now()));
}
