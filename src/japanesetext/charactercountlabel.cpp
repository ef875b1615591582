/*
 * Keeps a status-bar label in step with one text box and its page. follow wires the page's revised
 * signal to refresh, and the box's selection changes to a single-shot pause timer that also calls
 * refresh. event fills the tooltip only when one is asked for. The page count is kept with the
 * revision it came from.
 */
#include "japanesetext/charactercountlabel.h"

#include "common/programtexts.h"
#include "html/pagedocument.h"
#include "japanesetext/readercount.h"

#include <QEvent>
#include <QPlainTextEdit>

CharacterCountLabel::CharacterCountLabel(QWidget* parent)
    : QLabel(parent) {
    setObjectName(QStringLiteral("CharacterCountStatus"));
    // Dressed as the status bar's other panels.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFont(QFont(GothicFace, 9));
    m_selectionPause.setSingleShot(true);
    m_selectionPause.setInterval(PauseMs);
    connect(&m_selectionPause, &QTimer::timeout, this, &CharacterCountLabel::refresh);
}

void CharacterCountLabel::follow(QPlainTextEdit* textBox, PageDocument* page) {
    // Following the same pair again does nothing and keeps the cached count.
    if (textBox == m_textBox && page == m_page)
        return;
    // Dropping the old connections stops a former page or box from calling refresh.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_textBox = textBox;
    m_page = page;
    // The value -1 forces a fresh page count on the next refresh.
    m_countedRevision = -1;
    if (textBox && page) {
        // Each selection change restarts the timer, so counting runs PauseMs after the last
        // change. A destroyed box clears the label through follow(nullptr, nullptr).
        m_connections = {
            connect(page, &PageDocument::revised, this, &CharacterCountLabel::refresh),
            connect(textBox, &QPlainTextEdit::selectionChanged, &m_selectionPause,
                    qOverload<>(&QTimer::start)),
            connect(textBox, &QObject::destroyed, this, [this] { follow(nullptr, nullptr); }),
        };
    }
    refresh();
}

void CharacterCountLabel::refresh() {
    // Stopping the timer keeps a pending pause from counting a second time.
    m_selectionPause.stop();
    if (!m_textBox || !m_page) {
        clear();
        return;
    }
    const QString text = m_page->text();
    // A selection made on a page that has not changed since is counted alone.
    if (m_countedRevision != m_page->revision()) {
        m_pageCount = readerCharacterCount(text);
        m_countedRevision = m_page->revision();
    }
    const QTextCursor cursor = m_textBox->textCursor();
    setText(
        cursor.hasSelection()
            ? characterCountText(m_pageCount, readerCharacterCount(text, cursor.selectionStart(),
                                                                   cursor.selectionEnd()))
            : characterCountText(m_pageCount));
}

bool CharacterCountLabel::event(QEvent* event) {
    // The tooltip is computed only for a ToolTip event, then QLabel shows it.
    if (event->type() == QEvent::ToolTip)
        setToolTip(m_page ? characterCountToolTip(m_page->text(), m_page->file().format)
                          : QString());
    return QLabel::event(event);
}
