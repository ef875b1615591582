#include "common/textboxedit.h"

#include <QAbstractUndoItem>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// An undo entry that changes nothing. The text document merges a typed
// character into the undo step before it when that step ended with an
// insertion at the same place, so that one undo would take the typing and
// the inserted text away together. Ending the step with this entry keeps the
// insertion an undo step of its own.
class InsertionBoundary final : public QAbstractUndoItem {
public:
    void undo() override {}
    void redo() override {}
};

} // namespace

QString toTextBoxLineEnds(const QString& original) {
    QString text = original;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

void appendUndoBoundary(QTextDocument* document) {
    document->appendUndoItem(new InsertionBoundary);
}

void replaceSelection(QPlainTextEdit* textBox, const QString& text) {
    QTextCursor cursor = textBox->textCursor();
    if (text.isEmpty() && !cursor.hasSelection())
        return; // nothing changes, so no empty undo step either
    cursor.beginEditBlock();
    cursor.insertText(toTextBoxLineEnds(text));
    appendUndoBoundary(textBox->document());
    cursor.endEditBlock();
    textBox->setTextCursor(cursor);
    textBox->ensureCursorVisible();
}

QString textBoxText(const QPlainTextEdit* textBox) {
    QString text = textBox->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}
