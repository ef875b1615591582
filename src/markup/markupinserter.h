#pragma once

#include <QString>

class QPlainTextEdit;
class SettingsStore;
struct UserTagTable;

// The markup commands, acting on one document's text box. The document
// window's menus call them on their own text box; the toolbar calls them on
// the active document's.
//
// Each one replaces the selection (or inserts at the caret) with the composed
// markup as one undoable edit, leaves the caret after it and gives the text
// box the focus, so a command started from the toolbar leaves the user typing
// in the document. The clipboard is never used.

// Inserts what composeMarkup gives for the text box's selection.
void InsertMarkup(QPlainTextEdit* textBox, const QString& startTag, const QString& endTag,
                  const QString& code);

// Level 1 to 6.
void InsertHeading(QPlainTextEdit* textBox, int level);
// 1 to 6: numbered, bulleted, menu, definition, directory, one list item.
void InsertList(QPlainTextEdit* textBox, int item);
// 1 to 15, see styleCommand (menus add their offsets before calling).
void InsertStyle(QPlainTextEdit* textBox, int item);
// 1 to 8, see termCommand.
void InsertTerm(QPlainTextEdit* textBox, int item);
// 1 link, 2 image, 3 mail link (reads the e-mail address from the settings).
void InsertLink(QPlainTextEdit* textBox, int item, const SettingsStore& settings);
// The colour value "#RRGGBB" in double quotes; red in the low byte.
void InsertColor(QPlainTextEdit* textBox, quint32 colorRef);
// Registered pair i, 1 for the first.
void InsertUserTag(QPlainTextEdit* textBox, const UserTagTable& table, int item);

// The selected text with CR LF line ends, as the composition takes it.
QString selectionForMarkup(const QPlainTextEdit* textBox);
