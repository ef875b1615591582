#include "japanesetext/charactercountlabel.h"

#include "common/programtexts.h"
#include "common/textboxedit.h"
#include "japanesetext/readercount.h"

#include <QEvent>
#include <QPlainTextEdit>

CharacterCountLabel::CharacterCountLabel(QWidget* parent)
    : QLabel(parent) {
    setObjectName(QStringLiteral("CharacterCountStatus"));
    // Dressed as the status bar's other panels.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFont(QFont(GothicFace, 9));
    m_pause.setSingleShot(true);
    m_pause.setInterval(PauseMs);
    connect(&m_pause, &QTimer::timeout, this, &CharacterCountLabel::refresh);
}

void CharacterCountLabel::follow(QPlainTextEdit* textBox, std::function<TextFormat()> format) {
    if (textBox == m_textBox)
        return;
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_textBox = textBox;
    m_format = std::move(format);
    if (textBox) {
        auto later = [this] { m_pause.start(); };
        m_connections = {
            connect(textBox, &QPlainTextEdit::textChanged, this, later),
            connect(textBox, &QPlainTextEdit::selectionChanged, this, later),
            connect(textBox, &QObject::destroyed, this, [this] { follow(nullptr, {}); }),
        };
    }
    refresh();
}

void CharacterCountLabel::refresh() {
    m_pause.stop();
    if (!m_textBox) {
        clear();
        return;
    }
    const QString text = textBoxText(m_textBox);
    const QTextCursor cursor = m_textBox->textCursor();
    const int page = readerCharacterCount(text);
    setText(cursor.hasSelection()
                ? characterCountText(page, readerCharacterCount(text, cursor.selectionStart(),
                                                                cursor.selectionEnd()))
                : characterCountText(page));
}

bool CharacterCountLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip)
        setToolTip(m_textBox ? characterCountToolTip(textBoxText(m_textBox),
                                                     m_format ? m_format() : TextFormat{})
                             : QString());
    return QLabel::event(event);
}
