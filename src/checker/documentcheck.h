#pragma once

#include "checker/pagechecker.h"
#include "html/documentdecoration.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QTextCursor>

class PageDocument;
class QPlainTextEdit;
class TextBoxDecorations;

// One document's page check: runs checkPage on a copy of the text away from
// the window's thread, keeps the problems found with cursors that follow the
// edits (so a row never points at the wrong line after an edit above it),
// underlines them in the text and shows a problem's message when the mouse
// rests on its mark.
//
// Only one check runs at a time; a check asked for meanwhile starts when it
// ends. A result whose text has changed since is dropped, and the check runs
// again on the text as it is then. While live, the page is checked again
// each time its text has rested (PageDocument::revised()), on the page
// document's one copy of the text.
class DocumentCheck : public QObject, public DocumentDecoration {
    Q_OBJECT
public:
    // Becomes the text box's child; `page` is the text box's page, whose
    // file tells the check the encoding, the byte order mark and the folder
    // of the saved page at each check; `decorations` draws the marks.
    DocumentCheck(QPlainTextEdit* editor, PageDocument* page, TextBoxDecorations* decorations);

    struct Problem {
        PageProblem found;
        // From the problem's start to its end, following the edits.
        QTextCursor range;
    };
    const QList<Problem>& problems() const { return m_problems; }
    // True once a check of the text as it is now has come back.
    bool isCurrent() const;
    bool isRunning() const { return m_running; }

    // Rechecks each time the text has rested, and shows the marks; off takes
    // the marks away.
    void setLive(bool live);
    bool isLive() const { return m_live; }
    // The decoration's switch is whether it is live (the check list shown).
    void setEnabled(bool enabled) override { setLive(enabled); }

    // Starts a check of the text as it is now (or after the running one).
    void check();
    // Checks at once, on this thread, when no result is at hand.
    void checkNowIfNeeded();

    // Moves the caret to the next (or previous) problem after (before) the
    // caret and selects its range, wrapping around the page; false when the
    // page has none.
    bool goToNext();
    bool goToPrevious();
    // Moves the caret to a problem and selects its range.
    void goTo(int index);

    // Line and column of a problem where its text stands now.
    int lineOf(const Problem& problem) const;
    int columnOf(const Problem& problem) const;

Q_SIGNALS:
    // A check's result replaced the problems.
    void problemsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void finished();
    void setProblems(const QList<PageProblem>& found, int revision);
    void showMarks();
    PageCheckInput input() const;

    QPointer<QPlainTextEdit> m_editor;
    QPointer<PageDocument> m_page;
    QPointer<TextBoxDecorations> m_decorations;
    QList<Problem> m_problems;
    QFutureWatcher<QList<PageProblem>>* m_watcher = nullptr;
    bool m_running = false;
    bool m_again = false;
    bool m_live = false;
    int m_runningRevision = -1;
    int m_checkedRevision = -1;
};
