#include "highlight/tagmatchmarker.h"

#include "highlight/highlightcolors.h"

#include <QPlainTextEdit>
#include <QTimer>

TagMatchMarker::TagMatchMarker(QPlainTextEdit* editor)
    : QObject(editor)
    , m_editor(editor)
    , m_matcher(new DocumentTagMatcher(editor->document(), this)) {
    setFollowing(true);
}

void TagMatchMarker::setFollowing(bool following) {
    disconnect(m_following);
    if (following)
        m_following = connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this,
                              &TagMatchMarker::refresh);
}

QList<QTextEdit::ExtraSelection> TagMatchMarker::selections() {
    if (!m_editor)
        return {};
    const std::optional<TagMatch> match = m_matcher->match(m_editor->textCursor().position());
    if (!match || !match->partner)
        return {};
    QTextCharFormat format;
    format.setBackground(MarkBackgroundFor(m_editor->palette().color(QPalette::Base)));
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
    if (!m_editor || m_refreshPending)
        return;
    if (m_matcher->isCurrent()) {
        apply();
        return;
    }
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshPending = false;
        apply();
    });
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
