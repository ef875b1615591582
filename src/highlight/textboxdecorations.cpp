#include "highlight/textboxdecorations.h"

#include "highlight/htmlhighlighter.h"
#include "highlight/linenumberarea.h"
#include "highlight/linerepaintlayout.h"
#include "highlight/tagmatchmarker.h"
#include "highlight/widespacemarks.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QSet>
#include <QTimer>

#include <algorithm>

TextBoxDecorations::TextBoxDecorations(QPlainTextEdit* editor, GutterHost& host)
    : QObject(editor)
    , m_editor(editor) {
    installLineRepaintLayout(editor);
    m_highlighter = new HtmlHighlighter(editor->document());
    m_highlighter->setBackground(editor->palette().color(QPalette::Base));
    m_tagMarker = new TagMatchMarker(editor);
    m_lineNumbers = new LineNumberArea(editor, host);
    m_lineNumberSwitch.area = m_lineNumbers;
    m_wideSpaces = new WideSpaceMarks(editor);
    editor->installEventFilter(this);
}

TextBoxDecorations* TextBoxDecorations::of(const QPlainTextEdit* editor) {
    return editor ? editor->findChild<TextBoxDecorations*>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void TextBoxDecorations::LineNumberSwitch::setEnabled(bool enabled) {
    area->setVisible(enabled);
}

bool TextBoxDecorations::jumpToMatchingTag() {
    return m_tagMarker->jumpToPartner();
}

void TextBoxDecorations::setExtraMarks(const QList<QTextEdit::ExtraSelection>& marks) {
    if (!m_editor || (marks.isEmpty() && m_extraMarks.isEmpty()))
        return;
    m_extraMarks = marks;
    if (m_tagMarker->drawsUnderText()) {
        // The tag marks are drawn apart, following the caret by themselves:
        // the problems are the only selections.
        showMarks();
        return;
    }
    const bool own = !m_extraMarks.isEmpty();
    m_tagMarker->setFollowing(!own);
    disconnect(m_caretFollower);
    if (own) {
        // The tag marks change with the caret; they are merged at the next
        // turn of the event loop, so a burst of keys costs one merge.
        m_caretFollower = connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
            if (m_marksPending)
                return;
            m_marksPending = true;
            QTimer::singleShot(0, this, [this] {
                m_marksPending = false;
                showMarks();
            });
        });
    }
    showMarks();
}

namespace {

// The text box tells the marks it had from the marks it is given by where
// each one is anchored, and repaints from the first to the last line of every
// mark whose anchor another one shares, changed or not. Problems found at the
// same place (several at the top of the page) would then repaint the lines
// down to the caret at every key. So each mark gets an anchor of its own: one
// whose start is taken is anchored at its end instead, and one that covers
// the same range as a mark drawn after it is dropped, being hidden under it.
QList<QTextEdit::ExtraSelection> withOwnAnchors(const QList<QTextEdit::ExtraSelection>& marks) {
    QList<QTextEdit::ExtraSelection> kept;
    kept.reserve(marks.size());
    QSet<std::pair<int, int>> ranges;
    QSet<int> anchors;
    for (auto mark = marks.crbegin(); mark != marks.crend(); ++mark) {
        const int start = mark->cursor.selectionStart();
        const int end = mark->cursor.selectionEnd();
        if (ranges.contains({start, end}))
            continue;
        ranges.insert({start, end});
        QTextEdit::ExtraSelection own = *mark;
        if (anchors.contains(start) && !anchors.contains(end)) {
            own.cursor.setPosition(end);
            own.cursor.setPosition(start, QTextCursor::KeepAnchor);
        }
        anchors.insert(own.cursor.anchor());
        kept.append(own);
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

} // namespace

void TextBoxDecorations::showMarks() {
    if (!m_editor)
        return;
    m_editor->setExtraSelections(withOwnAnchors(m_tagMarker->selections() + m_extraMarks));
}

bool TextBoxDecorations::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor && event->type() == QEvent::PaletteChange) {
        m_highlighter->setBackground(m_editor->palette().color(QPalette::Base));
        // The mark's tint follows the background too.
        if (m_extraMarks.isEmpty())
            m_tagMarker->refresh();
        else
            showMarks();
    }
    return QObject::eventFilter(watched, event);
}
