#include "common/textboxedit.h"

#include <QPlainTextEdit>
#include <QTextCursor>

QString ToTextBoxLineEnds(const QString& original)
{
    QString text = original;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

void ReplaceSelection(QPlainTextEdit* textBox, const QString& text)
{
    QTextCursor cursor = textBox->textCursor();
    cursor.beginEditBlock();
    cursor.insertText(ToTextBoxLineEnds(text));
    cursor.endEditBlock();
    textBox->setTextCursor(cursor);
    textBox->ensureCursorVisible();
}
