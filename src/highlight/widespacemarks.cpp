/*
 * Draws marks over a plain text editor's visible lines on full-width spaces, no-break spaces,
 * zero-width spaces and byte order marks. The constructor chooses the drawing path. An OverlayHost
 * calls paintMarks from its own paint event, passing the first block in view and that block's top.
 * Any other editor gets an event filter on its viewport, which lets the viewport paint first and
 * then hit-tests the first and last blocks in view. paintMarks walks those blocks, makes the
 * painter only once a marked character turns up, and places each mark relative to its block's
 * first caret rectangle.
 */
#include "highlight/widespacemarks.h"

#include "highlight/highlightcolors.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <optional>

namespace {

bool isMarked(char16_t c) {
    return c == 0x3000 || c == 0x00A0 || c == 0x200B || c == 0xFEFF;
}

} // namespace

QColor wideSpaceMarkColor(const QColor& background) {
    // Light and dark backgrounds start from different grey-blues before withContrast adjusts the
    // colour against the background.
    const QColor base =
        isLightBackground(background) ? QColor(0x8c, 0x9c, 0xb4) : QColor(0x6c, 0x7c, 0x94);
    return withContrast(base, background, 2.0);
}

WideSpaceMarks::WideSpaceMarks(QPlainTextEdit* editor)
    : QObject(editor)
    , m_editor(editor) {
    if (auto* host = dynamic_cast<OverlayHost*>(editor)) {
        host->setOverlay([marks = QPointer<WideSpaceMarks>(this)](
                             const QRect& area, const QTextBlock& first, const QPointF& offset) {
            // The QPointer makes the callback do nothing once the marks are gone. Passing an
            // invalid last block makes paintMarks stop by height, counting from offset.y().
            if (marks && marks->m_enabled)
                marks->paintMarks(area, first, QTextBlock(), offset.y());
        });
        // Returning here keeps the event filter off an OverlayHost, so the marks are drawn by one
        // path only.
        return;
    }
    editor->viewport()->installEventFilter(this);
}

void WideSpaceMarks::setEnabled(bool on) {
    if (on == m_enabled)
        return;
    m_enabled = on;
    if (m_editor)
        m_editor->viewport()->update();
}

bool WideSpaceMarks::eventFilter(QObject* watched, QEvent* event) {
    if (!m_enabled || m_painting || !m_editor || event->type() != QEvent::Paint ||
        watched != m_editor->viewport())
        return QObject::eventFilter(watched, event);
    // The text box paints first; the marks go over it, so that the caret
    // line's tint or a selection does not hide them.
    m_painting = true;
    // Resending the event passes it through this filter again. m_painting lets it reach the
    // viewport untouched there, instead of recursing without end.
    QCoreApplication::sendEvent(watched, event);
    m_painting = false;
    const QRect area = static_cast<QPaintEvent*>(event)->rect();
    // Hit tests at x = 0 on the area's bottom and top edges give the last and first blocks to
    // mark.
    const QTextBlock last = m_editor->cursorForPosition(QPoint(0, area.bottom())).block();
    if (last.isValid())
        paintMarks(area, m_editor->cursorForPosition(QPoint(0, area.top())).block(), last, 0);
    // The event has already been delivered once through sendEvent, so it is consumed here rather
    // than painted a second time.
    return true;
}

void WideSpaceMarks::paintMarks(const QRect& area, QTextBlock block, const QTextBlock& last,
                                qreal top) {
    QPlainTextEdit* editor = m_editor;
    if (!editor || !block.isValid())
        return;
    const QAbstractTextDocumentLayout* documentLayout = editor->document()->documentLayout();
    // The painter is made only when a line in the area holds a mark: most
    // repaints while typing have none to draw.
    std::optional<QPainter> painter;
    QPen pen;
    QTextCursor cursor(editor->document());
    for (; block.isValid(); block = block.next()) {
        // Without a last block, top becomes each block's bottom. With the first block's top at -10
        // and a height of 20, top becomes 10, and the block is skipped only if 10 lies above
        // area.top().
        if (!last.isValid()) {
            // A folded (invisible) block takes no room.
            if (top > area.bottom())
                break;
            const qreal height =
                block.isVisible() ? documentLayout->blockBoundingRect(block).height() : 0;
            top += height;
            if (top < area.top())
                continue;
        }
        const QString text = block.text();
        const QTextLayout* layout = block.layout();
        // This stays null until a mark is found, so cursorRect runs only for blocks that hold one.
        QRect lineStart; // the block's first caret place, found once
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (!isMarked(c))
                continue;
            if (!painter) {
                painter.emplace(editor->viewport());
                pen = QPen(wideSpaceMarkColor(editor->palette().color(QPalette::Base)));
                pen.setWidth(1);
                pen.setCosmetic(true);
                painter->setPen(pen);
                painter->setBrush(Qt::NoBrush);
            }
            if (lineStart.isNull()) {
                cursor.setPosition(block.position());
                lineStart = editor->cursorRect(cursor);
            }
            // The text box does not wrap: the block is one line, and the
            // character's place is its distance from the line's start.
            const QTextLine line = layout->lineForTextPosition(int(i));
            if (!line.isValid())
                continue;
            const qreal origin = line.cursorToX(0);
            // The caret rectangle's centre plus the character's distance from x 0 gives its left
            // edge. A centre of 40 and a cursorToX of 16 give x0 = 56.
            const int x0 = lineStart.center().x() + qRound(line.cursorToX(int(i)) - origin);
            // The max keeps the cell from having negative width when the next position lies left
            // of this one.
            const int x1 =
                std::max(lineStart.center().x() + qRound(line.cursorToX(int(i) + 1) - origin), x0);
            const int top = lineStart.top();
            const int height = lineStart.height();
            if (c == 0x3000) {
                // A square a little inside the character's cell, centred on
                // the line.
                const int side = std::max(4, std::min(x1 - x0, height) - 4);
                const int y = top + (height - side) / 2;
                painter->drawRect(QRect(x0 + (x1 - x0 - side) / 2, y, side, side));
            } else if (c == 0x00A0) {
                const int y = top + height * 3 / 4;
                const int inset = std::max(1, (x1 - x0) / 6);
                painter->drawLine(x0 + inset, y, x1 - inset, y);
                painter->drawLine(x0 + inset, y, x0 + inset, y - height / 6);
                painter->drawLine(x1 - inset, y, x1 - inset, y - height / 6);
            } else {
                // Zero-width spaces and byte order marks get a dotted upright bar with a short
                // cap. The solid pen is restored for the marks after it.
                QPen dashed = pen;
                dashed.setStyle(Qt::DotLine);
                painter->setPen(dashed);
                painter->drawLine(x0, top + 2, x0, top + height - 3);
                painter->drawLine(x0 - 2, top + 2, x0 + 2, top + 2);
                painter->setPen(pen);
            }
        }
        // When a last block was given, drawing stops right after it.
        if (block == last)
            break;
    }
}
