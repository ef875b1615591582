#include "highlight/widespacemarks.h"

#include "highlight/highlightcolors.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

namespace {

bool isMarked(char16_t c) {
    return c == 0x3000 || c == 0x00A0 || c == 0x200B || c == 0xFEFF;
}

} // namespace

QColor WideSpaceMarkColor(const QColor& background) {
    const QColor base =
        IsLightBackground(background) ? QColor(0x8c, 0x9c, 0xb4) : QColor(0x6c, 0x7c, 0x94);
    return WithContrast(base, background, 2.0);
}

WideSpaceMarks::WideSpaceMarks(QPlainTextEdit* editor)
    : QObject(editor)
    , m_editor(editor) {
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
    QCoreApplication::sendEvent(watched, event);
    m_painting = false;
    paintMarks(static_cast<QPaintEvent*>(event)->rect());
    return true;
}

void WideSpaceMarks::paintMarks(const QRect& area) {
    QPlainTextEdit* editor = m_editor;
    QTextBlock block = editor->cursorForPosition(QPoint(0, area.top())).block();
    const QTextBlock last = editor->cursorForPosition(QPoint(0, area.bottom())).block();
    if (!block.isValid())
        return;
    QPainter painter(editor->viewport());
    QPen pen(WideSpaceMarkColor(editor->palette().color(QPalette::Base)));
    pen.setWidth(1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QTextCursor cursor(editor->document());
    for (; block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (!isMarked(c))
                continue;
            cursor.setPosition(block.position() + int(i));
            const QRect left = editor->cursorRect(cursor);
            cursor.setPosition(block.position() + int(i) + 1);
            const QRect right = editor->cursorRect(cursor);
            const int x0 = left.center().x();
            const int x1 = std::max(right.center().x(), x0);
            const int top = left.top();
            const int height = left.height();
            if (c == 0x3000) {
                // A square a little inside the character's cell, centred on
                // the line.
                const int side = std::max(4, std::min(x1 - x0, height) - 4);
                const int y = top + (height - side) / 2;
                painter.drawRect(QRect(x0 + (x1 - x0 - side) / 2, y, side, side));
            } else if (c == 0x00A0) {
                const int y = top + height * 3 / 4;
                const int inset = std::max(1, (x1 - x0) / 6);
                painter.drawLine(x0 + inset, y, x1 - inset, y);
                painter.drawLine(x0 + inset, y, x0 + inset, y - height / 6);
                painter.drawLine(x1 - inset, y, x1 - inset, y - height / 6);
            } else {
                QPen dashed = pen;
                dashed.setStyle(Qt::DotLine);
                painter.setPen(dashed);
                painter.drawLine(x0, top + 2, x0, top + height - 3);
                painter.drawLine(x0 - 2, top + 2, x0 + 2, top + 2);
                painter.setPen(pen);
            }
        }
        if (block == last)
            break;
    }
}
