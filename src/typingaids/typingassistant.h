#pragma once

#include "html/documentdecoration.h"
#include "typingaids/typingrules.h"

#include <QObject>
#include <QPointer>

class QCompleter;
class QKeyEvent;
class PageDocument;
class QPlainTextEdit;
class TypingAidOptions;
class CompletionListModel;

// The typing aids of one text box: the end tag inserted after a start tag's
// ">", the innermost open element's name after "</", the completion list,
// and a tag's partner renamed with it. Each follows its switch in the
// options, at once in every open document.
//
// The text box keeps its own key handling; this watches its keys, lets the
// text box take each one, and then adds what the aids add. An automatic
// insertion is an undo step of its own; a linked rename shares the typed
// key's step. Nothing happens while an input method composes, and the list
// never takes a key from it. Switched off (the program does so while every
// aid is off), it watches no key at all.
//
//     new TypingAssistant(textBox, options); // the text box owns it
class TypingAssistant : public QObject, public DocumentDecoration {
    Q_OBJECT
public:
    TypingAssistant(QPlainTextEdit* textBox, TypingAidOptions& options);

    // The completion list; its popup's objectName is "completionList".
    QCompleter* completer();
    bool isCompletionShown() const;

    void setEnabled(bool enabled) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool textBoxKey(QKeyEvent* key);
    bool popupKey(QKeyEvent* key);
    bool isComposing() const;
    void afterTyped(const QString& typed);
    bool continuesName() const;
    // Shows, narrows or hides the list for the caret's place; opens it only
    // when mayOpen, otherwise only a shown list follows the typing.
    void updateCompletion(bool mayOpen);
    void hideCompletion();
    void accept(int row);
    void followOptions();

    QPointer<QPlainTextEdit> m_textBox;
    TypingAidOptions& m_options;
    QPointer<PageDocument> m_page;
    QCompleter* m_completer = nullptr;
    CompletionListModel* m_model = nullptr;
    CompletionContext m_context;
    bool m_busy = false; // while this changes the text or hands a key on
    bool m_enabled = true;
};
