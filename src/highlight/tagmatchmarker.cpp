#include "highlight/tagmatchmarker.h"

#include "highlight/afterrepaint.h"
#include "highlight/highlightcolors.h"
#include "highlight/htmlhighlighter.h"
#include "highlight/widespacemarks.h"

#include <QPainter>
#include <QPlainTextEdit>

#include <algorithm>

TagMatchMarker::TagMatchMarker(QPlainTextEdit* editor)
    : QObject(editor)
    , m_editor(editor)
    , m_matcher(new DocumentTagMatcher(editor->document(), this))
    , m_refresh(new AfterRepaint([this] { apply(); }, this)) {
    // Drawn as selections, a marked line is drawn three times over, clipped
    // by paths, at every key; under the text it is one fill.
    if (auto* host = dynamic_cast<OverlayHost*>(editor)) {
        m_drawnUnder = true;
        host->setUnderlay([marker = QPointer<TagMatchMarker>(this)](
                              const QRect& area, const QTextBlock& first, const QPointF&) {
            if (marker)
                marker->paintUnder(area, first);
        });
    }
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

QList<QTextCursor> TagMatchMarker::marksAtCaret() {
    if (!m_editor)
        return {};
    const QTextCursor caret = m_editor->textCursor();
    if (!m_matcher->isCurrent() && m_states && m_states->blockStatesCurrent() &&
        lineShowsNoTagAt(caret.block(), caret.position()))
        return {};
    const std::optional<TagMatch> match = m_matcher->match(caret.position());
    if (!match || !match->partner)
        return {};
    QList<QTextCursor> marks;
    for (const TextRange& range : {match->tag, *match->partner}) {
        QTextCursor cursor(m_editor->document());
        cursor.setPosition(range.start);
        cursor.setPosition(range.end, QTextCursor::KeepAnchor);
        marks.append(cursor);
    }
    return marks;
}

QList<QTextEdit::ExtraSelection> TagMatchMarker::selections() {
    if (!m_editor || m_drawnUnder)
        return {};
    QTextCharFormat format;
    format.setBackground(markBackgroundFor(m_editor->palette().color(QPalette::Base)));
    QList<QTextEdit::ExtraSelection> marks;
    for (const QTextCursor& mark : marksAtCaret())
        marks.append({mark, format});
    return marks;
}

// Where the marks lie in the viewport, a rect for each of their lines from
// `first` to `last` (the text box does not wrap). Lines out of view are left
// out: finding a line's place walks from the top of the view to it, and a
// partner may lie thousands of lines away.
QRegion TagMatchMarker::regionOf(const QList<QTextCursor>& marks, const QTextBlock& first,
                                 const QTextBlock& last) const {
    QRegion region;
    if (!first.isValid() || !last.isValid())
        return region;
    for (const QTextCursor& mark : marks) {
        QTextCursor from(mark);
        from.setPosition(mark.selectionStart());
        const int end = mark.selectionEnd();
        while (from.position() < end && from.block().blockNumber() <= last.blockNumber()) {
            if (from.block().blockNumber() >= first.blockNumber()) {
                QTextCursor to(from);
                to.setPosition(std::min(end, from.block().position() + from.block().length() - 1));
                const QRect left = m_editor->cursorRect(from);
                const QRect right = m_editor->cursorRect(to);
                region += QRect(left.left(), left.top(), std::max(1, right.left() - left.left()),
                                left.height());
            }
            if (!from.movePosition(QTextCursor::NextBlock))
                break;
        }
    }
    return region;
}

QRegion TagMatchMarker::regionInView(const QList<QTextCursor>& marks) const {
    const QTextBlock first = m_editor->cursorForPosition(QPoint(0, 0)).block();
    const QTextBlock last =
        m_editor->cursorForPosition(QPoint(0, m_editor->viewport()->height())).block();
    return regionOf(marks, first, last);
}

void TagMatchMarker::paintUnder(const QRect& area, const QTextBlock& first) {
    if (!m_editor || m_marks.isEmpty())
        return;
    const QTextBlock last = m_editor->cursorForPosition(QPoint(0, area.bottom())).block();
    const QRegion marked = regionOf(m_marks, first, last) & area;
    if (marked.isEmpty())
        return;
    QPainter painter(m_editor->viewport());
    const QColor tint = markBackgroundFor(m_editor->palette().color(QPalette::Base));
    for (const QRect& rect : marked)
        painter.fillRect(rect, tint);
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
    if (m_drawnUnder) {
        const QList<QTextCursor> marks = marksAtCaret();
        // The marks move with the text: after a key typed beside a tag they
        // already stand where they belong, and the key's repaint drew them.
        const auto range = [](const QTextCursor& mark) {
            return std::pair(mark.selectionStart(), mark.selectionEnd());
        };
        if (std::equal(marks.begin(), marks.end(), m_marks.begin(), m_marks.end(),
                       [&](const QTextCursor& a, const QTextCursor& b) {
                           return range(a) == range(b);
                       }))
            return;
        const QRegion changed = regionInView(m_marks) + regionInView(marks);
        m_marks = marks;
        if (!changed.isEmpty())
            m_editor->viewport()->update(changed);
        return;
    }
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
