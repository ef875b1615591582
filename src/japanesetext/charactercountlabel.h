#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>

class PageDocument;
class QPlainTextEdit;

// The status bar's character count: "本文 1,234 字", or with a selection
// "選択 56 字 / 本文 1,234 字" (see readerCharacterCount), for the text box it
// follows. It counts the page each time the text has rested
// (PageDocument::revised()), on the page document's one copy of the text,
// and a selection when selecting has paused, never on each key; its tooltip
// gives the lines and the bytes the page would have saved in its file's form,
// worked out only when the tooltip is asked for.
class CharacterCountLabel : public QLabel {
    Q_OBJECT
public:
    explicit CharacterCountLabel(QWidget* parent);

    // Follows the text box and its page, whose file gives the form the page
    // would be saved in (null: shows nothing).
    void follow(QPlainTextEdit* textBox, PageDocument* page);

    // Counts now; the page's revised() and the pause after a selection call
    // this.
    void refresh();

    // How long selecting must pause before the count follows: counting a
    // selection reads the whole page.
    static constexpr int PauseMs = 400;

protected:
    bool event(QEvent* event) override;

private:
    QPointer<QPlainTextEdit> m_textBox;
    QPointer<PageDocument> m_page;
    QTimer m_selectionPause;
    QList<QMetaObject::Connection> m_connections;
    // The page's count, for the revision it was made from.
    int m_pageCount = 0;
    int m_countedRevision = -1;
};
