#include "common/textboxedit.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

QString ToTextBoxLineEnds(const QString& original) {
    QString text = original;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

void ReplaceSelection(QPlainTextEdit* textBox, const QString& text) {
    QTextCursor cursor = textBox->textCursor();
    cursor.beginEditBlock();
    cursor.insertText(ToTextBoxLineEnds(text));
    cursor.endEditBlock();
    textBox->setTextCursor(cursor);
    textBox->ensureCursorVisible();
}

QString TextBoxText(const QPlainTextEdit* textBox) {
    QString text = textBox->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}
