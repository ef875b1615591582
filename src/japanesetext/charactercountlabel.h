#pragma once

#include "encoding/textcodec.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <functional>

class QPlainTextEdit;

// The status bar's character count: "本文 1,234 字", or with a selection
// "選択 56 字 / 本文 1,234 字" (see readerCharacterCount), for the text box
// it follows. It counts when typing or selecting has paused, never on each
// key; its tooltip gives the lines and the bytes the page would have saved
// in its file's form, worked out only when the tooltip is asked for.
class CharacterCountLabel : public QLabel {
    Q_OBJECT
public:
    explicit CharacterCountLabel(QWidget* parent);

    // Follows the text box (null: shows nothing). `format` gives the form
    // the page would be saved in.
    void follow(QPlainTextEdit* textBox, std::function<TextFormat()> format);

    // Counts now; the pause after an edit calls this.
    void refresh();

    // How long typing must pause before the count follows.
    static constexpr int PauseMs = 400;

protected:
    bool event(QEvent* event) override;

private:
    QPointer<QPlainTextEdit> m_textBox;
    std::function<TextFormat()> m_format;
    QTimer m_pause;
    QList<QMetaObject::Connection> m_connections;
};
