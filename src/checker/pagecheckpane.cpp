/*
 * Shows one document's check results in a docked list and carries out the Edit menu's check
 * commands. PageCheckControl follows the MDI area's active sub-window and the CheckPane view
 * option. It builds the pane only when the pane is first shown and hands it the active
 * DocumentCheck, whose problemsChanged signal refills the rows only while that check is the active
 * one. PageCheckPane rebuilds all rows in fillList and, on Enter or item activation, asks the
 * check to move the caret to that row's problem, then gives focus back to the text box. Closing
 * the pane switches the option off, which comes back through followOptions.
 */
#include "checker/pagecheckpane.h"

#include "checker/documentcheck.h"
#include "editing/editmenu.h"
#include "highlight/viewoptions.h"
#include "html/pagedocument.h"
#include "html/pagewindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

namespace {

const QString NoProblemsText = QStringLiteral("問題はありません。");

// Info, and any value not listed, fall through to the information icon, so every kind gets an
// icon.
QStyle::StandardPixmap iconFor(ProblemKind kind) {
    switch (kind) {
    case ProblemKind::Error:
        return QStyle::SP_MessageBoxCritical;
    case ProblemKind::Warning:
        return QStyle::SP_MessageBoxWarning;
    case ProblemKind::Info:
        break;
    }
    return QStyle::SP_MessageBoxInformation;
}

} // namespace

// The pane docks itself at the bottom of the given window at once, and the list is its only
// widget.
PageCheckPane::PageCheckPane(QMainWindow* window, ViewOptions& options)
    : QDockWidget(QStringLiteral("ﾁｪｯｸ結果"), window)
    , m_options(options) {
    setObjectName(QStringLiteral("CheckPane"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lstProblems"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({QStringLiteral("行"), QStringLiteral("桁"), QStringLiteral("種類"),
                             QStringLiteral("メッセージ")});
    m_list->header()->setStretchLastSection(true);
    // The filter takes Enter and Return and returns true for them, so the list does not also
    // activate the item for the same key; itemActivated below covers double clicks.
    m_list->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { goToRow(m_list->indexOfTopLevelItem(item)); });
    setWidget(m_list);
    window->addDockWidget(Qt::BottomDockWidgetArea, this);
}

// m_check is a QPointer, so a check deleted later leaves the list empty on the next fill instead
// of pointing at freed memory.
void PageCheckPane::setCheck(DocumentCheck* check) {
    m_check = check;
    fillList();
}

// Line and column are asked of the check on every fill rather than kept, so a refill after edits
// shows where each problem stands now. Rows are added in one call in the order of problems(), so a
// row's index is the same index that goTo takes.
void PageCheckPane::fillList() {
    m_list->clear();
    if (!m_check)
        return;
    QList<QTreeWidgetItem*> rows;
    const auto& problems = m_check->problems();
    rows.reserve(problems.size());
    for (const DocumentCheck::Problem& problem : problems) {
        auto* row = new QTreeWidgetItem;
        row->setText(0, QString::number(m_check->lineOf(problem)));
        row->setText(1, QString::number(m_check->columnOf(problem)));
        row->setText(2, problemKindName(problem.found.kind));
        row->setIcon(2, style()->standardIcon(iconFor(problem.found.kind)));
        row->setText(3, problem.found.message);
        row->setToolTip(3, problem.found.message);
        rows.append(row);
    }
    m_list->addTopLevelItems(rows);
}

// Row -1 comes from indexOfTopLevelItem when no item is current. After the jump, focus returns to
// the check's parent when that parent is a text box, so typing goes on there.
void PageCheckPane::goToRow(int row) {
    if (!m_check || row < 0)
        return;
    m_check->goTo(row);
    if (auto* editor = qobject_cast<QPlainTextEdit*>(m_check->parent()))
        editor->setFocus();
}

void PageCheckPane::closeEvent(QCloseEvent* event) {
    // The pane's own close button is the Options item unchecked.
    m_options.setCheckPane(false);
    event->accept();
}

// Only Return and Enter pressed in the list are taken here; every other event goes on to the base
// class.
bool PageCheckPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            goToRow(m_list->indexOfTopLevelItem(m_list->currentItem()));
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

// When the option is already on at start the pane is built now; otherwise nothing is built until
// followOptions or a check command needs it.
PageCheckControl::PageCheckControl(QMainWindow* window, QMdiArea* documents, ViewOptions& options)
    : QObject(window)
    , m_window(window)
    , m_documents(documents)
    , m_options(options) {
    if (m_options.checkPane())
        showPane();
    connect(documents, &QMdiArea::subWindowActivated, this, [this] { activeDocumentChanged(); });
    connect(&m_options, &ViewOptions::changed, this, &PageCheckControl::followOptions);
}

// The pane is created only on first use and only while the main window still exists; the result is
// null when there is neither a pane nor a window.
PageCheckPane* PageCheckControl::showPane() {
    if (!m_pane && m_window) {
        m_pane = new PageCheckPane(m_window, m_options);
        m_pane->setCheck(m_active);
    }
    if (m_pane)
        m_pane->setVisible(true);
    return m_pane;
}

// Each document gets its own check and its own connections. Every lambda captures that check and
// compares it with m_active, so signals from documents in the background change nothing in the
// list.
DocumentCheck* PageCheckControl::attach(QPlainTextEdit* textBox, PageDocument* page,
                                        TextBoxDecorations* marks, const EditMenu* commands) {
    // Live while the list is shown: the program switches it with the option.
    auto* check = new DocumentCheck(textBox, page, marks);
    connect(check, &DocumentCheck::problemsChanged, this, [this, check] {
        if (check == m_active)
            fillList();
    });
    // Rows show where their problem stands now, even before the next check.
    auto* rowsLater = new QTimer(check);
    rowsLater->setSingleShot(true);
    connect(rowsLater, &QTimer::timeout, this, [this, check] {
        if (check == m_active && m_pane && m_pane->isVisible())
            m_pane->fillList();
    });
    // Each change in the number of text blocks restarts the zero-delay timer, so several changes
    // in one event-loop turn give a single refill, and only while the pane is visible.
    connect(textBox->document(), &QTextDocument::blockCountChanged, rowsLater,
            [rowsLater] { rowsLater->start(0); });
    connect(commands, &EditMenu::checkRequested, this, [this, check] { checkRequested(check); });
    connect(commands, &EditMenu::nextProblemRequested, this,
            [this, check] { say(check->goToNext()); });
    connect(commands, &EditMenu::previousProblemRequested, this,
            [this, check] { say(check->goToPrevious()); });
    // A window that was already active when it was attached sends no subWindowActivated for this
    // text box, so its check is picked up here.
    if (m_documents && pageWindowOf(m_documents->activeSubWindow()).textBox == textBox)
        activeDocumentChanged();
    return check;
}

// Turning the option on shows the pane. A check that is already current answers at once; otherwise
// the answer waits for the next problemsChanged, and the single-shot connection then removes
// itself.
void PageCheckControl::checkRequested(DocumentCheck* check) {
    m_options.setCheckPane(true);
    if (check->isCurrent()) {
        say(!check->problems().isEmpty());
        return;
    }
    connect(
        check, &DocumentCheck::problemsChanged, this,
        [this, check] { say(!check->problems().isEmpty()); }, Qt::SingleShotConnection);
    check->check();
}

// Only the case with no problems puts a line in the status bar; when problems were found nothing
// is emitted.
void PageCheckControl::say(bool found) {
    if (!found)
        Q_EMIT statusText(NoProblemsText);
}

// Turning the option on also starts a fresh check of the active document when its results are not
// current.
void PageCheckControl::followOptions() {
    const bool on = m_options.checkPane();
    if (on)
        showPane();
    else if (m_pane)
        m_pane->hide();
    if (on && m_active && !m_active->isCurrent())
        m_active->check();
}

// Without an MDI area, or with no active sub-window, the active check becomes null and the list is
// emptied. The check is looked for among the text box's children.
void PageCheckControl::activeDocumentChanged() {
    const PageWindow document =
        m_documents ? pageWindowOf(m_documents->activeSubWindow()) : PageWindow();
    // A frame without a document (closing) leaves the list as it is.
    if (m_documents && m_documents->activeSubWindow() && !document)
        return;
    m_active = document ? document.textBox->findChild<DocumentCheck*>() : nullptr;
    if (m_active && m_options.checkPane() && !m_active->isCurrent())
        m_active->check();
    fillList();
}

// setCheck refills the rows at once. While there is no pane there is nothing to fill, and showPane
// hands the pane m_active when it builds it.
void PageCheckControl::fillList() {
    if (m_pane)
        m_pane->setCheck(m_active);
}
