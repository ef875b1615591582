#include "html/pagedocument.h"

#include "html/htmlscanner.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

// The line states need the scanner's end state only.
struct NoSink {
    void token(HtmlToken, int, int) {}
    void tag(const HtmlTag&) {}
};

} // namespace

PageDocument* PageDocument::of(QTextDocument* text) {
    if (auto* page = text->findChild<PageDocument*>(QString(), Qt::FindDirectChildrenOnly))
        return page;
    return new PageDocument(text);
}

PageDocument::PageDocument(QTextDocument* text)
    : QObject(text)
    , m_text(text) {
    m_pause.setSingleShot(true);
    m_pause.setInterval(RevisedPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &PageDocument::revised);
    connect(text, &QTextDocument::contentsChange, this, &PageDocument::contentsChange);
    rescanAll();
}

QString PageDocument::text() const {
    if (!m_text)
        return {};
    if (m_copyRevision != m_revision) {
        // As typed: toPlainText() would give a no-break space as a plain one,
        // and a page saved or restored from it would lose the difference.
        m_copy = m_text->toRawText();
        m_copy.replace(QChar::ParagraphSeparator, u'\n');
        m_copy.replace(QChar::LineSeparator, u'\n');
        m_copyRevision = m_revision;
    }
    return m_copy;
}

const HtmlTree& PageDocument::tree() const {
    if (!isTreeCurrent()) {
        m_tree = HtmlTree::build(text());
        m_treeRevision = m_revision;
    }
    return m_tree;
}

void PageDocument::setFile(const DocumentFile& file) {
    m_file = file;
    Q_EMIT fileChanged();
}

int PageDocument::stateBefore(const QTextBlock& block) {
    const QTextBlock previous = block.previous();
    return previous.isValid() ? previous.userState() : HtmlScanner::TextState;
}

bool PageDocument::rescanLine(QTextBlock& block) {
    HtmlScanner scanner;
    NoSink none;
    const int state = scanner.scan(block.text(), 0, stateBefore(block), none);
    const bool changed = block.userState() != state;
    block.setUserState(state);
    return changed;
}

void PageDocument::rescanAll() {
    if (!m_text)
        return;
    for (QTextBlock block = m_text->begin(); block.isValid(); block = block.next())
        rescanLine(block);
}

void PageDocument::contentsChange(int from, int /*charsRemoved*/, int charsAdded) {
    ++m_revision;
    m_pause.start();
    // The edited lines are scanned again, then the lines below them as long
    // as they begin in another state than before: a quote or comment opened
    // or closed reaches down the page, a letter typed in text reaches no
    // further than its line.
    const int lastChanged = from + charsAdded;
    QTextBlock block = m_text->findBlock(from);
    const int first = block.blockNumber();
    int last = first;
    for (; block.isValid(); block = block.next()) {
        last = block.blockNumber();
        const bool stateChanged = rescanLine(block);
        if (block.position() + block.length() > lastChanged && !stateChanged)
            break;
    }
    Q_EMIT linesRescanned(first, last);
}
