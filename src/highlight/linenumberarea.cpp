#include "highlight/linenumberarea.h"

#include "highlight/highlightcolors.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QtMath>

namespace {

constexpr int Padding = 4; // pixels on each side of the numbers
constexpr int MinimumDigits = 3;

QColor mixed(const QColor& a, const QColor& b, double share) {
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    auto mix = [share](int p, int q) { return int(p + (q - p) * share + 0.5); };
    return QColor(mix(x.red(), y.red()), mix(x.green(), y.green()), mix(x.blue(), y.blue()));
}

int widestDigit(const QFontMetrics& metrics) {
    int widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

QFont boldOf(QFont font) {
    font.setBold(true);
    return font;
}

} // namespace

LineNumberArea::LineNumberArea(QPlainTextEdit* editor, GutterHost& host)
    : QWidget(editor)
    , m_editor(editor)
    , m_host(host) {
    setObjectName(QStringLiteral("lineNumbers"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(editor, &QPlainTextEdit::blockCountChanged, this, [this] { updateWidth(); });
    connect(editor, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy != 0)
            scroll(0, dy);
        else if (!leavesTheNumbers(rect))
            update(0, rect.y(), width(), rect.height());
    });
    // The bold number follows the caret from line to line.
    connect(editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const int line = m_editor->textCursor().blockNumber();
        if (line != m_caretLine) {
            m_caretLine = line;
            update();
        }
    });
    editor->installEventFilter(this);
    // Placed from the start: a widget shown without a size of its own would
    // be sized from its hint, which measures fonts too early.
    placeOnEditor();
    updateWidth();
}

int LineNumberArea::widthHint() const {
    if (!m_editor)
        return 0;
    int digits = 1;
    for (int count = m_editor->blockCount(); count >= 10; count /= 10)
        ++digits;
    return 2 * Padding + digitWidth() * std::max(digits, MinimumDigits);
}

int LineNumberArea::digitWidth() const {
    const QFont font = m_editor->font();
    if (m_digitWidth == 0 || font != m_measuredFont) {
        m_measuredFont = font;
        m_digitWidth =
            std::max(widestDigit(QFontMetrics(font)), widestDigit(QFontMetrics(boldOf(font))));
    }
    return m_digitWidth;
}

// A change within one line, the line keeping its height (typing in it),
// leaves every number where it was: the text box then repaints that line
// alone. A line added or taken away, or one that grew, repaints the text
// down to the bottom, and a caret gone to another line is followed by
// itself. Lines are all as tall as the caret's, unless a fallback face makes
// one taller; a change there is taken to move the numbers.
bool LineNumberArea::leavesTheNumbers(const QRect& changed) const {
    const QTextBlock line = m_editor->textCursor().block();
    const qreal height = m_editor->document()->documentLayout()->blockBoundingRect(line).height();
    // The text box asks for a pixel more on each side of what changed.
    return changed.height() <= qCeil(height) + 2;
}

QSize LineNumberArea::sizeHint() const {
    return {widthHint(), 0};
}

void LineNumberArea::setVisible(bool visible) {
    m_shown = visible;
    QWidget::setVisible(visible);
    updateWidth();
}

void LineNumberArea::updateWidth() {
    // Measuring loads the text box's fonts, bold too. A text box not shown
    // may still change its font, so its room is made when it is shown.
    if (!m_editor || !m_editor->isVisible())
        return;
    const int margin = m_shown ? widthHint() : 0;
    if (margin != m_margin) {
        m_margin = margin;
        m_host.setGutterWidth(margin);
    }
    placeOnEditor();
}

void LineNumberArea::placeOnEditor() {
    if (!m_editor)
        return;
    const QRect area = m_editor->contentsRect();
    setGeometry(area.left(), area.top(), std::max(m_margin, 0), area.height());
}

bool LineNumberArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor) {
        switch (event->type()) {
        case QEvent::Resize:
            placeOnEditor();
            break;
        case QEvent::Show:
            updateWidth();
            break;
        case QEvent::FontChange:
            updateWidth();
            update();
            break;
        case QEvent::PaletteChange:
            update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LineNumberArea::paintEvent(QPaintEvent* event) {
    if (!m_editor)
        return;
    const QPalette palette = m_editor->palette();
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    const QColor background = mixed(base, text, 0.06);
    const QColor quiet =
        withContrast(mixed(text, base, 0.45), background, MinimumHighlightContrast);

    QPainter painter(this);
    painter.fillRect(event->rect(), background);

    const QFont normal = m_editor->font();
    const QFont bold = boldOf(normal);
    const int caretLine = m_editor->textCursor().blockNumber();
    const int right = width() - Padding;
    // The block at the top of the view: QPlainTextEdit scrolls by lines,
    // its scroll bar counting them (firstVisibleBlock() is protected).
    QTextDocument* document = m_editor->document();
    const QTextBlock top = document->findBlockByLineNumber(m_editor->verticalScrollBar()->value());
    if (!top.isValid())
        return;
    // Viewport coordinates, which are ours: the gutter sits beside the
    // viewport at the same height. A block's first line lies at its top;
    // asking the text box once and adding heights spares laying out each
    // line's caret.
    qreal y = m_editor->cursorRect(QTextCursor(top)).top();
    const QAbstractTextDocumentLayout* layout = document->documentLayout();
    for (QTextBlock block = top; block.isValid() && y <= event->rect().bottom();
         block = block.next()) {
        const qreal height = layout->blockBoundingRect(block).height(); // lays it out if need be
        const qreal blockTop = y;
        y += height;
        if (!block.isVisible() || y < event->rect().top())
            continue;
        const QTextLayout* lines = block.layout();
        const qreal ascent =
            lines->lineCount() > 0 ? lines->lineAt(0).ascent() : QFontMetricsF(normal).ascent();
        const int baseline = qRound(blockTop + ascent);
        const bool current = block.blockNumber() == caretLine;
        painter.setFont(current ? bold : normal);
        painter.setPen(current ? text : quiet);
        const QString number = QString::number(block.blockNumber() + 1);
        painter.drawText(right - painter.fontMetrics().horizontalAdvance(number), baseline, number);
    }
}
