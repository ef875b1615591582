#include "markup/markupinserter.h"

#include "common/textboxedit.h"
#include "markup/markupcommands.h"
#include "markup/markupcompose.h"
#include "common/settingsstore.h"

#include <QPlainTextEdit>

namespace {

void insert(QPlainTextEdit* textBox, const MarkupCommand& command) {
    InsertMarkup(textBox, command.startTag, command.endTag, command.code);
}

} // namespace

QString SelectionForMarkup(const QPlainTextEdit* textBox) {
    // The cursor reports line ends inside a selection as separator characters.
    QString selection = textBox->textCursor().selectedText();
    selection.replace(QChar(QChar::ParagraphSeparator), MarkupTexts::LineEnd);
    selection.replace(QChar(QChar::LineSeparator), MarkupTexts::LineEnd);
    return selection;
}

void InsertMarkup(QPlainTextEdit* textBox, const QString& startTag, const QString& endTag,
                  const QString& code) {
    if (!textBox)
        return;
    ReplaceSelection(textBox, ComposeMarkup(startTag, endTag, code, SelectionForMarkup(textBox)));
    textBox->setFocus();
}

void InsertHeading(QPlainTextEdit* textBox, int level) {
    insert(textBox, HeadingCommand(level));
}

void InsertList(QPlainTextEdit* textBox, int item) {
    insert(textBox, ListCommand(item));
}

void InsertStyle(QPlainTextEdit* textBox, int item) {
    insert(textBox, StyleCommand(item));
}

void InsertTerm(QPlainTextEdit* textBox, int item) {
    insert(textBox, TermCommand(item));
}

void InsertLink(QPlainTextEdit* textBox, int item, const SettingsStore& settings) {
    insert(textBox, LinkCommand(item, settings.ReadSetting(SettingsKeys::Product, EMailAddressValue)));
}

void InsertColor(QPlainTextEdit* textBox, quint32 colorRef) {
    insert(textBox, ColorCommand(colorRef));
}

void InsertUserTag(QPlainTextEdit* textBox, const UserTagTable& table, int item) {
    insert(textBox, UserTagCommand(table, item));
}
