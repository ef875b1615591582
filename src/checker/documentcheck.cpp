/*
 * Checks an editor's page on a background thread and keeps the problems found as text cursors,
 * which then move with later edits. While live, each page revision asks for a check. A request
 * made during a running check only sets a flag, so at most one follow-up run is queued. The result
 * comes back through a future watcher and is kept only if the page is still at the revision it was
 * taken from. The kept problems feed wavy underlines, tooltips over the text and next/previous
 * navigation.
 */
#include "checker/documentcheck.h"

#include "common/backgroundwork.h"
#include "highlight/highlightcolors.h"
#include "highlight/textboxdecorations.h"
#include "html/pagedocument.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QPromise>
#include <QTextBlock>
#include <QThreadPool>
#include <QToolTip>

#include <memory>

namespace {

// One thread for every document's checks: a check is short, and the parser
// recurses as deep as the page nests, so the thread gets a roomy stack.
QThreadPool* checkThreads() {
    // The static is built once, on first use; parenting it to qApp ties the pool's life to the
    // application's. With one thread, checks run one at a time in the order queued.
    static QThreadPool* pool = [] {
        auto* threads = new QThreadPool(qApp);
        threads->setMaxThreadCount(1);
        threads->setStackSize(32 * 1024 * 1024);
        return threads;
    }();
    return pool;
}

// The checks were made for the text as QTextDocument::toPlainText() gives
// it, a no-break space as a plain one; the page document's text keeps the
// no-break spaces, so the checks read them as before. Done on the checking
// thread (but for "次の問題" on a page never checked), and only a page that
// has one is copied.
PageCheckInput asChecked(PageCheckInput in) {
    in.text.replace(QChar::Nbsp, u' ');
    return in;
}

QColor markColour(ProblemKind kind, const QColor& background) {
    const QColor colour = kind == ProblemKind::Error     ? QColor(0xE0, 0x00, 0x00)
                          : kind == ProblemKind::Warning ? QColor(0xE0, 0x90, 0x00)
                                                         : QColor(0x40, 0x80, 0xD0);
    // Error red, warning orange, anything else blue, each adjusted to stand out from the editor's
    // background.
    return withContrast(colour, background, MinimumHighlightContrast);
}

} // namespace

DocumentCheck::DocumentCheck(QPlainTextEdit* editor, PageDocument* page,
                             TextBoxDecorations* decorations)
    : QObject(editor)
    , m_editor(editor)
    , m_page(page)
    , m_decorations(decorations)
    , m_watcher(new QFutureWatcher<QList<PageProblem>>(this)) {
    setObjectName(QStringLiteral("DocumentCheck"));
    connect(m_watcher, &QFutureWatcherBase::finished, this, &DocumentCheck::finished);
    connect(page, &PageDocument::revised, this, [this] {
        if (m_live)
            check();
    });
    // Tooltip events of the viewport pass through eventFilter below.
    editor->viewport()->installEventFilter(this);
}

PageCheckInput DocumentCheck::input() const {
    PageCheckInput in;
    // Asked at each check, so that a save as is followed.
    if (m_page) {
        const DocumentFile& file = m_page->file();
        in.encoding = file.format.encoding;
        in.bomDecides = file.format.bom;
        if (!file.path.isEmpty())
            in.folder = QFileInfo(file.path).absolutePath();
    }
    in.text = m_page ? m_page->text() : QString();
    return in;
}

bool DocumentCheck::isCurrent() const {
    return m_page && m_checkedRevision == m_page->revision();
}

void DocumentCheck::setLive(bool live) {
    // Turning live off clears the marks through showMarks; turning it on shows the problems
    // already kept without starting a check.
    if (live == m_live)
        return;
    m_live = live;
    showMarks();
}

void DocumentCheck::check() {
    if (!m_editor || !m_page)
        return;
    // Repeated requests during a run collapse: three edits while a check runs give one follow-up
    // check, not three.
    if (m_running) {
        m_again = true;
        return;
    }
    start();
}

void DocumentCheck::start() {
    m_running = true;
    m_again = false;
    // The revision goes with the input taken below, so finished can tell whether the result still
    // fits the text.
    m_runningRevision = m_page->revision();
    auto promise = std::make_shared<QPromise<QList<PageProblem>>>();
    m_watcher->setFuture(promise->future());
    promise->start();
    // The input is captured by value here, on the calling thread; the worker only sees that copy.
    checkThreads()->start([promise, in = input()] {
        yieldToWindowThread();
        promise->addResult(checkPage(asChecked(in)));
        promise->finish();
    });
}

void DocumentCheck::finished() {
    m_running = false;
    const QFuture<QList<PageProblem>> future = m_watcher->future();
    if (!m_editor || !m_page || future.resultCount() == 0)
        return;
    // A check of a text that has changed since is dropped: its positions
    // belong to another text.
    if (m_runningRevision == m_page->revision())
        setProblems(future.result(), m_runningRevision);
    else
        m_again = true;
    // A new run follows if requests came during the run or its result was dropped.
    if (m_again)
        start();
}

void DocumentCheck::checkNowIfNeeded() {
    if (!m_editor || !m_page || isCurrent())
        return;
    // Runs the check on the calling thread and waits for it.
    setProblems(checkPage(asChecked(input())), m_page->revision());
}

void DocumentCheck::setProblems(const QList<PageProblem>& found, int revision) {
    QTextDocument* document = m_editor->document();
    // characterCount includes the closing paragraph separator, so the last valid position is one
    // less: for "abc" the count is 4 and last is 3, and a problem at 2 of length 5 becomes the
    // range 2 to 3.
    const int last = qMax(0, document->characterCount() - 1);
    m_problems.clear();
    m_problems.reserve(found.size());
    for (const PageProblem& problem : found) {
        QTextCursor range(document);
        range.setPosition(qBound(0, problem.position, last));
        range.setPosition(qBound(0, problem.position + problem.length, last),
                          QTextCursor::KeepAnchor);
        m_problems.append({problem, range});
    }
    m_checkedRevision = revision;
    showMarks();
    Q_EMIT problemsChanged();
}

void DocumentCheck::showMarks() {
    if (!m_decorations || !m_editor)
        return;
    QList<QTextEdit::ExtraSelection> marks;
    if (m_live) {
        const QColor background = m_editor->palette().color(QPalette::Base);
        for (const Problem& problem : std::as_const(m_problems)) {
            // A range with no length, as after its text was deleted, gets no mark.
            if (!problem.range.hasSelection())
                continue;
            QTextCharFormat format;
            format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            format.setUnderlineColor(markColour(problem.found.kind, background));
            marks.append({problem.range, format});
        }
    }
    m_decorations->setExtraMarks(marks);
}

int DocumentCheck::lineOf(const Problem& problem) const {
    // Block numbers start at 0, lines at 1.
    return problem.range.block().blockNumber() + 1;
}

int DocumentCheck::columnOf(const Problem& problem) const {
    const int start = problem.range.selectionStart();
    const QTextBlock block = problem.range.document()->findBlock(start);
    const QString text = block.text();
    int column = 1;
    // A low surrogate that follows a high one is not counted, so a character outside the BMP takes
    // one column: in "𠮷a" the "a" is at offset 2 but in column 2.
    for (int i = 0; i < start - block.position() && i < text.size(); ++i) {
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++column;
    }
    return column;
}

void DocumentCheck::goTo(int index) {
    if (!m_editor || index < 0 || index >= m_problems.size())
        return;
    const QTextCursor& range = m_problems[index].range;
    QTextCursor cursor(m_editor->document());
    cursor.setPosition(range.selectionStart());
    cursor.setPosition(range.selectionEnd(), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
    m_editor->ensureCursorVisible();
}

bool DocumentCheck::goToNext() {
    // Problems found before the last edits still stand where their text
    // went; only a page never checked is checked first.
    if (m_checkedRevision < 0)
        checkNowIfNeeded();
    if (m_problems.isEmpty())
        return false;
    // Only a problem starting strictly after the caret counts; because goTo selects a problem, its
    // start is the caret next time, and repeated calls step forward one problem at a time.
    const int caret = m_editor->textCursor().selectionStart();
    for (int i = 0; i < m_problems.size(); ++i) {
        if (m_problems[i].range.selectionStart() > caret) {
            goTo(i);
            return true;
        }
    }
    goTo(0); // past the last problem: round to the first
    return true;
}

bool DocumentCheck::goToPrevious() {
    if (m_checkedRevision < 0)
        checkNowIfNeeded();
    if (m_problems.isEmpty())
        return false;
    const int caret = m_editor->textCursor().selectionStart();
    // Mirrors goToNext: the nearest problem starting before the caret, wrapping to the last one.
    for (int i = int(m_problems.size()) - 1; i >= 0; --i) {
        if (m_problems[i].range.selectionStart() < caret) {
            goTo(i);
            return true;
        }
    }
    goTo(int(m_problems.size()) - 1);
    return true;
}

bool DocumentCheck::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip && m_editor && watched == m_editor->viewport() && m_live) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Every problem whose range covers the character under the mouse adds its message, one per
        // line.
        const int position = m_editor->cursorForPosition(help->pos()).position();
        QStringList messages;
        for (const Problem& problem : std::as_const(m_problems)) {
            if (problem.range.hasSelection() && position >= problem.range.selectionStart() &&
                position < problem.range.selectionEnd())
                messages << problem.found.message;
        }
        if (messages.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), messages.join(u'\n'), m_editor->viewport());
        // The tooltip event is taken in either case, so the viewport shows no other tooltip while
        // the check is live.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
