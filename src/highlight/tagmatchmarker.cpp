#include "highlight/tagmatchmarker.h"

#include "highlight/afterrepaint.h"
#include "highlight/highlightcolors.h"
#include "highlight/htmlhighlighter.h"
#include "highlight/widespacemarks.h"
#include "html/pagedocument.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

// The part of `mark` on `block`, whose layout stands at `blockTop` in the
// viewport; empty when the mark does not reach the block.
QRect markOnLine(const QTextCursor& mark, const QTextBlock& block, const QPointF& blockTop) {
    const int lineEnd = block.position() + block.length() - 1;
    const int from = std::max(mark.selectionStart(), block.position());
    if (from >= mark.selectionEnd() || mark.selectionStart() > lineEnd)
        return {};
    const int to = std::min(mark.selectionEnd(), lineEnd);
    const QTextLine line = block.layout()->lineForTextPosition(from - block.position());
    if (!line.isValid())
        return {};
    const int left = qRound(blockTop.x() + line.cursorToX(from - block.position()));
    const int right = qRound(blockTop.x() + line.cursorToX(to - block.position()));
    const qreal top = blockTop.y() + line.y();
    return QRect(left, qRound(top), std::max(1, right - left),
                 qRound(top + line.height()) - qRound(top));
}

// The marks within `area`, a rect for each marked line. The lines' places
// come from `first`, whose layout stands at `offset` in the viewport, and the
// heights below it; only a marked line is measured, and lines out of the
// area not at all (a partner may lie thousands of lines away).
QRegion marksIn(const QList<QTextCursor>& marks, const QRect& area, const QTextBlock& first,
                const QPointF& offset) {
    QRegion region;
    const QAbstractTextDocumentLayout* layout = first.document()->documentLayout();
    QPointF blockTop = offset;
    for (QTextBlock block = first; block.isValid() && blockTop.y() <= area.bottom();
         block = block.next()) {
        const qreal height = block.isVisible() ? layout->blockBoundingRect(block).height() : 0;
        if (blockTop.y() + height >= area.top()) {
            for (const QTextCursor& mark : marks)
                region += markOnLine(mark, block, blockTop) & area;
        }
        blockTop.ry() += height;
    }
    return region;
}

} // namespace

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
                              const QRect& area, const QTextBlock& first, const QPointF& offset) {
            if (marker)
                marker->paintUnder(area, first, offset);
        });
    }
    setFollowing(true);
    // Once the text rests, the element tree names the partner: the marks
    // found from the lines while typing may pair tags the tree does not.
    connect(PageDocument::of(editor->document()), &PageDocument::revised, this, [this] {
        if (m_editor && !m_refresh->isPending() &&
            tagFromLines(*m_editor->document(), m_editor->textCursor().position()))
            apply();
    });
}

void TagMatchMarker::setFollowing(bool following) {
    disconnect(m_following);
    if (following)
        m_following = connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this,
                              &TagMatchMarker::refresh);
}

QList<QTextCursor> TagMatchMarker::marksAtCaret() {
    if (!m_editor)
        return {};
    const std::optional<TagMatch> match = m_matcher->match(m_editor->textCursor().position());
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

// Where the marks lie in the viewport, a rect for each of their lines in
// view (the text box does not wrap). Asked only when the marks change.
QRegion TagMatchMarker::regionInView(const QList<QTextCursor>& marks) const {
    const QTextBlock first = m_editor->cursorForPosition(QPoint(0, 0)).block();
    if (!first.isValid() || first.layout()->lineCount() == 0)
        return {};
    // The place of the top block's layout, from its first caret place.
    const QTextLine line = first.layout()->lineAt(0);
    const QRect start = m_editor->cursorRect(QTextCursor(first));
    const QPointF offset(start.left() - line.cursorToX(0), start.top() - line.y());
    // A pixel more on each side: that place is rounded to whole pixels.
    QRegion region;
    for (const QRect& rect : marksIn(marks, m_editor->viewport()->rect(), first, offset))
        region += rect.adjusted(-1, -1, 1, 1);
    return region;
}

// Painted with every repaint of the text, a key's too.
void TagMatchMarker::paintUnder(const QRect& area, const QTextBlock& first, const QPointF& offset) {
    if (!m_editor || m_marks.isEmpty())
        return;
    const QRegion marked = marksIn(m_marks, area, first, offset);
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
        if (std::equal(
                marks.begin(), marks.end(), m_marks.begin(), m_marks.end(),
                [&](const QTextCursor& a, const QTextCursor& b) { return range(a) == range(b); }))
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
