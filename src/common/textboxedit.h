#pragma once

#include <QString>

class QPlainTextEdit;
class QTextDocument;

// Replaces the text box's selection (or inserts at the caret) with text, as
// one undoable edit, and leaves the caret after it with nothing selected. The
// edit is an undo step of its own: text typed before or after it is never
// taken back by the same undo. Every insertion of the program (markup,
// registered tags, the date, the object editor, replacing) goes through here.
// The text may use CR LF line ends; the text box holds "\n" only, and a save
// writes the file's own line ends back.
void replaceSelection(QPlainTextEdit* textBox, const QString& text);

// Ends the undo step being recorded, so that text typed next is never taken
// back together with it. Call it inside an edit block, after the insertion.
void appendUndoBoundary(QTextDocument* document);

// CR LF and lone CR turned into "\n", the form the text box holds.
QString toTextBoxLineEnds(const QString& text);

// The text box's whole text with "\n" line ends, exactly as typed: unlike
// toPlainText() it keeps no-break spaces.
QString textBoxText(const QPlainTextEdit* textBox);
