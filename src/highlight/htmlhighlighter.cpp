#include "highlight/htmlhighlighter.h"

#include "html/pagedocument.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

namespace {

// Lines longer than this are coloured with a whole tag as one run: every run
// costs the layout a break in its shaping, and a page written as one long
// line would otherwise take several times as long to lay out per keystroke.
constexpr int LongLine = 2000;

// An edit that spans more lines than this (opening a page, a large paste) has
// its first lines coloured at once and the rest at the next turn of the event
// loop, so that the text shows as soon as without colours. No screen holds
// more lines.
constexpr int LinesAtOnce = 120;

// Collects the scanner's runs as the layout's format ranges. A run that
// follows one of its kind directly or after white space only ("<TR> <TD>")
// joins it, the space taking the colour unseen, since every range costs the
// layout a format lookup and a break in shaping. A character reference inside
// an attribute value splits the value's run, so that the ranges never
// overlap.
struct RangeSink {
    RangeSink(const std::array<QTextCharFormat, HtmlTokenCount>& formats, QStringView text)
        : formats(formats)
        , text(text) {}

    const std::array<QTextCharFormat, HtmlTokenCount>& formats;
    QStringView text;
    bool wholeTags = false; // a long line: each tag one run in the tag name's colour
    int tagStart = -1;      // with wholeTags: where the tag being read began
    QList<QTextLayout::FormatRange> ranges;

    void token(HtmlToken kind, int start, int length) {
        if (wholeTags) {
            const bool inTag = kind == HtmlToken::TagName || kind == HtmlToken::AttributeName ||
                               kind == HtmlToken::AttributeValue;
            if (inTag && tagStart < 0)
                tagStart = start;
            if (inTag || (kind == HtmlToken::CharReference && tagStart >= 0))
                return;
        }
        add(kind, start, length);
    }
    void tag(const HtmlTag& tag) {
        if (!wholeTags)
            return;
        add(HtmlToken::TagName, tagStart, tag.end - tagStart);
        tagStart = -1;
    }
    // A tag going on in the next line.
    void finish(int lineLength) {
        if (wholeTags && tagStart >= 0)
            add(HtmlToken::TagName, tagStart, lineLength - tagStart);
    }

    void add(HtmlToken kind, int start, int length) {
        if (length <= 0)
            return;
        const QTextCharFormat& format = formats[int(kind)];
        if (!ranges.isEmpty() && ranges.last().format == format) {
            QTextLayout::FormatRange& last = ranges.last();
            const int end = last.start + last.length;
            if (start >= end && onlySpaces(end, start)) {
                last.length = start + length - last.start;
                return;
            }
        }
        QTextLayout::FormatRange range{start, length, format};
        if (!ranges.isEmpty() && start < ranges.last().start + ranges.last().length) {
            QTextLayout::FormatRange& outer = ranges.last();
            const int outerEnd = outer.start + outer.length;
            QTextLayout::FormatRange rest{start + length, outerEnd - start - length, outer.format};
            outer.length = start - outer.start;
            if (outer.length == 0)
                ranges.removeLast();
            ranges.append(range);
            if (rest.length > 0)
                ranges.append(rest);
            return;
        }
        ranges.append(range);
    }

    bool onlySpaces(int from, int to) const {
        for (int i = from; i < to; ++i) {
            if (text[i] != u' ' && text[i] != u'\t')
                return false;
        }
        return true;
    }
};

// While an input method composes text, the block's layout holds the
// composition (not yet in the document) and its underline formats: our runs
// move past it, and its own formats stay.
void keepPreedit(const QTextLayout& layout, QList<QTextLayout::FormatRange>& ranges) {
    const int start = layout.preeditAreaPosition();
    const int length = int(layout.preeditAreaText().size());
    if (length == 0)
        return;
    for (QTextLayout::FormatRange& range : ranges) {
        if (range.start >= start)
            range.start += length;
        else if (range.start + range.length > start)
            range.length += length;
    }
    for (const QTextLayout::FormatRange& range : layout.formats()) {
        if (range.start >= start && range.start + range.length <= start + length)
            ranges.append(range);
    }
}

} // namespace

HtmlHighlighter::HtmlHighlighter(QTextDocument* document)
    : QObject(document)
    , m_document(document)
    , m_page(PageDocument::of(document)) {
    deriveFormats();
    m_following =
        connect(m_page, &PageDocument::linesRescanned, this, &HtmlHighlighter::linesRescanned);
    if (!document->isEmpty())
        highlightAll();
}

HtmlHighlighter::~HtmlHighlighter() {
    if (m_enabled)
        clearAll();
}

void HtmlHighlighter::setBackground(const QColor& background) {
    if (background == m_background)
        return;
    m_background = background;
    deriveFormats();
    if (m_enabled)
        highlightAll();
}

void HtmlHighlighter::setEnabled(bool enabled) {
    if (enabled == m_enabled || !m_document)
        return;
    m_enabled = enabled;
    if (enabled) {
        m_following =
            connect(m_page, &PageDocument::linesRescanned, this, &HtmlHighlighter::linesRescanned);
        highlightAll();
    } else {
        disconnect(m_following);
        m_later = QTextCursor();
        m_laterEnd = QTextCursor();
        clearAll();
    }
}

void HtmlHighlighter::deriveFormats() {
    const HighlightColors colors = highlightColorsFor(m_background);
    for (int kind = 0; kind < HtmlTokenCount; ++kind) {
        m_formats[kind] = QTextCharFormat();
        m_formats[kind].setForeground(colors[kind]);
    }
}

bool HtmlHighlighter::highlightBlock(const QTextBlock& block) {
    const int stateBefore = PageDocument::stateBefore(block);
    const QString text = block.text();
    RangeSink sink(m_formats, text);
    if (text.size() > LongLine) {
        sink.wholeTags = true;
        sink.tagStart = HtmlScanner::isInTag(stateBefore) ? 0 : -1;
    }
    HtmlScanner scanner;
    scanner.scan(text, 0, stateBefore, sink);
    sink.finish(int(text.size()));
    QTextLayout* layout = block.layout();
    keepPreedit(*layout, sink.ranges);
    if (layout->formats() == sink.ranges)
        return false;
    layout->setFormats(sink.ranges);
    return true;
}

void HtmlHighlighter::linesRescanned(int firstBlock, int lastBlock) {
    // Called while the document reports an edit, before its layout hears of
    // it: the layout then takes the new formats along with the new text.
    colourLines(firstBlock, lastBlock, LinesAtOnce);
}

bool HtmlHighlighter::colourLines(int firstBlock, int lastBlock, int lineLimit) {
    bool formatsChanged = false;
    QTextBlock block = m_document->findBlockByNumber(firstBlock);
    for (int lines = 0; block.isValid() && block.blockNumber() <= lastBlock;
         block = block.next(), ++lines) {
        if (lines == lineLimit) {
            colourLater(block.blockNumber(), lastBlock);
            break;
        }
        formatsChanged = highlightBlock(block) || formatsChanged;
    }
    return formatsChanged;
}

void HtmlHighlighter::colourLater(int firstBlock, int lastBlock) {
    const QTextBlock first = m_document->findBlockByNumber(firstBlock);
    const QTextBlock last = m_document->findBlockByNumber(lastBlock);
    if (m_later.isNull()) {
        m_later = QTextCursor(first);
        m_laterEnd = QTextCursor(last);
        QTimer::singleShot(0, this, &HtmlHighlighter::colourRest);
        return;
    }
    // Another large edit in the same turn: one pass covers both.
    if (firstBlock < m_later.blockNumber())
        m_later = QTextCursor(first);
    if (lastBlock > m_laterEnd.blockNumber())
        m_laterEnd = QTextCursor(last);
}

void HtmlHighlighter::colourRest() {
    if (m_later.isNull() || !m_document || !m_enabled)
        return;
    const int from = m_later.block().position();
    const int firstBlock = m_later.blockNumber();
    const int lastBlock = m_laterEnd.blockNumber();
    m_later = QTextCursor();
    m_laterEnd = QTextCursor();
    // Formats set outside an edit reach the layout (and so the screen) only
    // when the document is told; this tells the layout alone.
    if (colourLines(firstBlock, lastBlock, -1))
        m_document->markContentsDirty(from, m_document->characterCount() - from);
}

void HtmlHighlighter::highlightAll() {
    if (!m_document)
        return;
    m_later = QTextCursor();
    m_laterEnd = QTextCursor();
    bool formatsChanged = false;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next())
        formatsChanged = highlightBlock(block) || formatsChanged;
    if (formatsChanged)
        m_document->markContentsDirty(0, m_document->characterCount());
}

void HtmlHighlighter::clearAll() {
    if (!m_document)
        return;
    bool formatsChanged = false;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        QList<QTextLayout::FormatRange> none;
        keepPreedit(*block.layout(), none);
        if (block.layout()->formats() != none) {
            block.layout()->setFormats(none);
            formatsChanged = true;
        }
    }
    if (formatsChanged)
        m_document->markContentsDirty(0, m_document->characterCount());
}
