#include "highlight/tagmatchmarker.h"

#include "highlight/afterrepaint.h"
#include "highlight/highlightcolors.h"
#include "highlight/htmlhighlighter.h"
#include "highlight/widespacemarks.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPlainTextEdit>

#include <algorithm>
#include <optional>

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
}

void TagMatchMarker::setFollowing(bool following) {
    disconnect(m_following);
    if (following)
        m_following = connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this,
                              &TagMatchMarker::refresh);
}

void TagMatchMarker::useBlockStatesOf(HtmlHighlighter* highlighter) {
    m_matcher->useBlockStatesOf(highlighter);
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
// view (the text box does not wrap). Lines out of view are left out: finding
// a line's place walks from the top of the view to it, and a partner may lie
// thousands of lines away. Asked only when the marks change.
QRegion TagMatchMarker::regionInView(const QList<QTextCursor>& marks) const {
    const QTextBlock first = m_editor->cursorForPosition(QPoint(0, 0)).block();
    const QTextBlock last =
        m_editor->cursorForPosition(QPoint(0, m_editor->viewport()->height())).block();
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
                // A pixel more on each side than paintUnder() may round to.
                region += QRect(left.left() - 1, left.top(),
                                std::max(1, right.left() - left.left()) + 2, left.height());
            }
            if (!from.movePosition(QTextCursor::NextBlock))
                break;
        }
    }
    return region;
}

// Painted with every repaint of the text, a key's too: the lines' places
// come from the block at the top of the view and the heights below it, and
// only a marked line in the area is measured.
void TagMatchMarker::paintUnder(const QRect& area, const QTextBlock& first, const QPointF& offset) {
    if (!m_editor || m_marks.isEmpty())
        return;
    const QAbstractTextDocumentLayout* layout = m_editor->document()->documentLayout();
    QPointF blockTop = offset;
    std::optional<QPainter> painter;
    QColor tint;
    for (QTextBlock block = first; block.isValid() && blockTop.y() <= area.bottom();
         block = block.next()) {
        const qreal height = block.isVisible() ? layout->blockBoundingRect(block).height() : 0;
        if (blockTop.y() + height >= area.top()) {
            for (const QTextCursor& mark : std::as_const(m_marks)) {
                const QRect rect = markOnLine(mark, block, blockTop) & area;
                if (rect.isEmpty())
                    continue;
                if (!painter) {
                    painter.emplace(m_editor->viewport());
                    tint = markBackgroundFor(m_editor->palette().color(QPalette::Base));
                }
                painter->fillRect(rect, tint);
            }
        }
        blockTop.ry() += height;
    }
}

// The part of `mark` on `block`, whose layout stands at `blockTop` in the
// viewport; empty when the mark does not reach the block.
QRect TagMatchMarker::markOnLine(const QTextCursor& mark, const QTextBlock& block,
                                 const QPointF& blockTop) {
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
