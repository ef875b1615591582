/*
 * Joins the command builders to a QPlainTextEdit. Each Insert function builds a MarkupCommand, and
 * InsertMarkup composes it with the current selection and puts the result in place of the
 * selection through replaceSelection.
 */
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

QString selectionForMarkup(const QPlainTextEdit* textBox) {
    // The cursor reports line ends inside a selection as separator characters.
    QString selection = textBox->textCursor().selectedText();
    // composeMarkup expects CR LF and writes CR LF, so both separator kinds are mapped to it
    // before composition.
    selection.replace(QChar(QChar::ParagraphSeparator), MarkupTexts::LineEnd);
    selection.replace(QChar(QChar::LineSeparator), MarkupTexts::LineEnd);
    return selection;
}

void InsertMarkup(QPlainTextEdit* textBox, const QString& startTag, const QString& endTag,
                  const QString& code) {
    // Every Insert function reaches this point, so a null text box makes any command do nothing.
    if (!textBox)
        return;
    replaceSelection(textBox, composeMarkup(startTag, endTag, code, selectionForMarkup(textBox)));
    // The focus goes back to the text box so typing continues there after a toolbar click.
    textBox->setFocus();
}

void InsertHeading(QPlainTextEdit* textBox, int level) {
    insert(textBox, headingCommand(level));
}

void InsertList(QPlainTextEdit* textBox, int item) {
    insert(textBox, listCommand(item));
}

void InsertStyle(QPlainTextEdit* textBox, int item) {
    insert(textBox, styleCommand(item));
}

void InsertTerm(QPlainTextEdit* textBox, int item) {
    insert(textBox, termCommand(item));
}

void InsertLink(QPlainTextEdit* textBox, int item, const SettingsStore& settings) {
    // The address is read from the settings at each call, so a changed address applies to the next
    // mail link.
    insert(textBox, linkCommand(item, settings.ReadSetting(SettingsKeys::Product, EMailAddressValue)));
}

void InsertColor(QPlainTextEdit* textBox, quint32 colorRef) {
    insert(textBox, colorCommand(colorRef));
}

void InsertUserTag(QPlainTextEdit* textBox, const UserTagTable& table, int item) {
    insert(textBox, userTagCommand(table, item));
}
