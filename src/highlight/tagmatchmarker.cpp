#include "highlight/tagmatchmarker.h"

#include "highlight/afterrepaint.h"
#include "highlight/highlightcolors.h"
#include "highlight/htmlhighlighter.h"

#include <QPlainTextEdit>

TagMatchMarker::TagMatchMarker(QPlainTextEdit* editor)
    : QObject(editor)
    , m_editor(editor)
    , m_matcher(new DocumentTagMatcher(editor->document(), this))
    , m_refresh(new AfterRepaint([this] { apply(); }, this)) {
    setFollowing(true);
}

void TagMatchMarker::setFollowing(bool following) {
    disconnect(m_following);
    if (following)
        m_following = connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this,
                              &TagMatchMarker::refresh);
}

void TagMatchMarker::useBlockStatesOf(HtmlHighlighter* highlighter) {
    m_states = highlighter;
}

QList<QTextEdit::ExtraSelection> TagMatchMarker::selections() {
    if (!m_editor)
        return {};
    const QTextCursor caret = m_editor->textCursor();
    if (!m_matcher->isCurrent() && m_states && m_states->blockStatesCurrent() &&
        lineShowsNoTagAt(caret.block(), caret.position()))
        return {};
    const std::optional<TagMatch> match = m_matcher->match(caret.position());
    if (!match || !match->partner)
        return {};
    QTextCharFormat format;
    format.setBackground(markBackgroundFor(m_editor->palette().color(QPalette::Base)));
    QList<QTextEdit::ExtraSelection> marks;
    for (const TextRange& range : {match->tag, *match->partner}) {
        QTextCursor cursor(m_editor->document());
        cursor.setPosition(range.start);
        cursor.setPosition(range.end, QTextCursor::KeepAnchor);
        marks.append({cursor, format});
    }
    return marks;
}

void TagMatchMarker::refresh() {
    if (!m_editor || m_refresh->isPending())
        return;
    if (m_matcher->isCurrent()) {
        apply();
        return;
    }
    // The scan waits until the text box has shown the edit.
    m_refresh->request();
}

void TagMatchMarker::apply() {
    if (!m_editor)
        return;
    const QList<QTextEdit::ExtraSelection> marks = selections();
    // Most caret moves go from text to text: nothing to mark before or after,
    // and nothing to repaint.
    if (marks.isEmpty() && m_editor->extraSelections().isEmpty())
        return;
    m_editor->setExtraSelections(marks);
}

bool TagMatchMarker::jumpToPartner() {
    if (!m_editor)
        return false;
    const std::optional<int> target =
        m_matcher->matchingTagPosition(m_editor->textCursor().position());
    if (!target)
        return false;
    QTextCursor cursor = m_editor->textCursor();
    cursor.setPosition(*target);
    m_editor->setTextCursor(cursor);
    return true;
}
