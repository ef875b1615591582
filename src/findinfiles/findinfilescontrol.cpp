/*
 * Runs a find in a folder's files, from the dialog to the results pane, and replaces in the files
 * found once the user agrees. The dialog and the pane are made the first time they are needed, so
 * the search's handlers check the pane before using it. A search's found files gather in m_found
 * and its query in m_query. Replacing reads both after the search finishes, so a later edit in the
 * dialog does not change what is replaced. A file open in a window is changed in its text box; any
 * other goes to replaceInFile on disk.
 */
#include "findinfiles/findinfilescontrol.h"

#include "common/busycursor.h"
#include "common/messageboxes.h"
#include "common/programtexts.h"
#include "common/settingsstore.h"
#include "editing/editmenu.h"
#include "editing/textreplace.h"
#include "findinfiles/findinfilespane.h"
#include "findinfiles/folderreplace.h"
#include "findinfiles/frmfindinfiles.h"
#include "findinfiles/openpages.h"
#include "html/pagedocument.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

FindInFilesControl::FindInFilesControl(QMainWindow* window, OpenPages& pages,
                                       const AppServices& services)
    : QObject(window)
    , m_window(window)
    , m_pages(pages)
    , m_services(services) {
    setObjectName(QStringLiteral("FindInFilesControl"));
    m_search = new FolderSearch(this);
    connect(m_search, &FolderSearch::started, this, [this](int total) {
        if (m_pane)
            m_pane->setProgress(0, total);
    });
    connect(m_search, &FolderSearch::progressed, this, [this](int done, int total) {
        if (m_pane)
            m_pane->setProgress(done, total);
    });
    // m_found is filled whether or not a pane shows it, since replaceFound works from it alone.
    connect(m_search, &FolderSearch::found, this, [this](const QList<FoundFile>& files) {
        m_found += files;
        if (m_pane)
            m_pane->addFiles(files);
    });
    connect(m_search, &FolderSearch::skipped, this, [this](const QList<SkippedFile>& files) {
        if (m_pane)
            m_pane->addSkipped(files);
    });
    connect(m_search, &FolderSearch::finished, this,
            [this](const FolderSearchSummary& summary) { searchFinished(summary); });
}

frmFindInFiles* FindInFilesControl::dialog() const {
    return m_dialog;
}

FindInFilesPane* FindInFilesControl::pane() const {
    return m_pane;
}

void FindInFilesControl::attach(const EditMenu* commands) {
    connect(commands, &EditMenu::findInFilesRequested, this, [this] { showDialog(); });
}

void FindInFilesControl::showDialog() {
    if (!m_dialog) {
        m_dialog = new frmFindInFiles(m_window);
        FolderQuery query = readStoredQuery(m_services.settings);
        // A stored folder is used first; without one, the active page's folder, or the home folder
        // when no page is active or it has no path.
        if (query.folder.isEmpty()) {
            const PageWindow active = m_pages.activePage();
            const QString activePath = active ? active.page->file().path : QString();
            query.folder = !activePath.isEmpty()
                               ? QDir::toNativeSeparators(QFileInfo(activePath).absolutePath())
                               : QDir::toNativeSeparators(QDir::homePath());
        }
        m_dialog->setQuery(query);
        // These are connected only when the dialog is made, so each request runs one search.
        connect(m_dialog, &frmFindInFiles::searchRequested, this, [this] { runSearch(false); });
        connect(m_dialog, &frmFindInFiles::replaceAllRequested, this, [this] { runSearch(true); });
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
    m_dialog->findField()->setFocus();
    m_dialog->findField()->selectAll();
}

FindInFilesPane* FindInFilesControl::showPane() {
    if (!m_pane) {
        m_pane = new FindInFilesPane(m_window);
        connect(m_pane, &FindInFilesPane::cancelRequested, m_search, &FolderSearch::cancel);
        connect(m_pane, &FindInFilesPane::matchActivated, this,
                [this](const QString& path, int line, qsizetype column, qsizetype length) {
                    showMatch(path, line, column, length);
                });
    }
    m_pane->show();
    m_pane->raise();
    return m_pane;
}

void FindInFilesControl::runSearch(bool thenReplace) {
    const FolderQuery query = m_dialog->query();
    // The query is stored even when its find text is empty and nothing is searched.
    storeQuery(m_services.settings, query);
    if (query.findText.isEmpty())
        return;
    const FolderSearchPlan plan = planFolderSearch(query);
    if (!plan.error.isEmpty()) {
        m_services.messages.show(m_dialog, plan.error, ProgramTitle,
                                 MessageBoxes::Icon::Exclamation, MessageBoxes::Buttons::Ok);
        return;
    }
    m_query = query;
    m_found.clear();
    // Replacing after the search needs a replacement text; with an empty one the search only
    // finds.
    m_replaceWhenDone = thenReplace && !query.replaceText.isEmpty();
    // The pane is shown and told first, so it is in place for the search's first signals.
    showPane()->searchStarted();
    m_search->start(plan);
}

void FindInFilesControl::searchFinished(const FolderSearchSummary& summary) {
    if (m_pane)
        m_pane->searchFinished(summary);
    // exchange clears the flag on every finish, cancelled or not, so a later plain search does not
    // replace.
    const bool replace = std::exchange(m_replaceWhenDone, false);
    if (!replace || summary.cancelled || summary.matches == 0)
        return;
    const QString question =
        QStringLiteral("%1 個のﾌｧｲﾙで %2 個の項目を置換します。よろしいですか ?")
            .arg(summary.filesWithMatches)
            .arg(summary.matches);
    // The question is asked over the dialog when it exists, else over the main window.
    if (m_services.messages.show(m_dialog ? static_cast<QWidget*>(m_dialog) : m_window, question,
                                 ProgramTitle, MessageBoxes::Icon::Question,
                                 MessageBoxes::Buttons::YesNo) != MessageBoxes::Answer::Yes)
        return;
    replaceFound();
}

void FindInFilesControl::replaceFound() {
    const FindState state = m_query.findState();
    QList<ReplacedFile> report;
    {
        // The busy cursor covers only the replacing and is gone before the report is shown.
        const BusyCursor busy;
        for (const FoundFile& file : std::as_const(m_found)) {
            ReplacedFile entry{file.relativePath, 0, QString(), false};
            if (const PageWindow window = m_pages.pageOfFile(file.path)) {
                // The window's text is what the user sees and will save; the
                // file on disk is left to that save.
                QPlainTextEdit* box = window.textBox;
                const ReplaceAllResult replaced = replaceAll(window.page->text(), state);
                entry.inWindow = true;
                entry.count = replaced.count;
                // A file that matched during the search may no longer match in its window's edited
                // text; it is reported with a reason instead.
                if (replaced.count == 0) {
                    entry.reason = QStringLiteral("置換する文字列が見つかりません。");
                } else {
                    QTextCursor cursor(box->document());
                    // replaceAll gives one span and its new text; writing it inside one edit block
                    // makes the whole replace a single undo step.
                    cursor.beginEditBlock();
                    cursor.setPosition(int(replaced.from));
                    cursor.setPosition(int(replaced.to), QTextCursor::KeepAnchor);
                    cursor.insertText(replaced.replacement);
                    cursor.endEditBlock();
                }
            } else {
                const FileReplaceOutcome outcome = replaceInFile(file, state);
                entry.count = outcome.count;
                entry.reason = outcome.reason;
            }
            report.append(entry);
        }
    }
    showPane()->showReplaced(report);
}

void FindInFilesControl::showMatch(const QString& path, int line, qsizetype column,
                                   qsizetype length) {
    const PageWindow window = m_pages.openPage(path);
    if (!window)
        return;
    QPlainTextEdit* box = window.textBox;
    QTextDocument* document = box->document();
    // line counts from 1; a line of 0 or less goes to the first block.
    const QTextBlock block = document->findBlockByNumber(std::max(0, line - 1));
    if (!block.isValid())
        return;
    // The window may hold an edited text: the place is kept within it.
    const int last = document->characterCount() - 1;
    const int start = std::min(block.position() + int(column), last);
    QTextCursor cursor(document);
    cursor.setPosition(start);
    cursor.setPosition(std::min(start + int(length), last), QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    box->setFocus();
}
