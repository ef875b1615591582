#pragma once

#include "common/appservices.h"
#include "html/pagedocument.h"
#include "preview/previewengine.h"
#include "preview/previewsource.h"

#include <QDockWidget>
#include <QPointer>

class QLabel;
class QMainWindow;
class QMdiArea;
class QPlainTextEdit;
class QVBoxLayout;
class ViewOptions;

// The library that holds the browser engine, opened the first time a view
// is asked for and kept for the run. It is looked for in the file named by
// VELMORA_PREVIEW_PLUGIN when that is set (and nowhere else), else beside
// the program (the build folder) and in the program's library folder.
// Null when it is missing or does not open.
PreviewEngine* previewEngine();

// The dock at the right of the main window that shows the active document as
// a browser would show its saved file: a note line above the page (why an
// untitled page shows no pictures, why there is no page), and the engine's
// view under it. Its close button turns the view option "PreviewPane" off.
class PreviewPane : public QDockWidget {
    Q_OBJECT
public:
    PreviewPane(QMainWindow* window, ViewOptions& options);

    // The note shown; empty when there is none.
    QString note() const;
    void setNote(const QString& note);
    // The engine's view, once made; null without the engine.
    PreviewView* view() const;
    // Makes the view; false (and the note says what is missing) when the
    // engine's library cannot be opened.
    bool makeView(PreviewViewCallbacks callbacks);
    // Shows or hides the view (a pane with no document shows only its note).
    void setViewVisible(bool visible);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ViewOptions& m_options;
    QLabel* m_note = nullptr;
    QVBoxLayout* m_layout = nullptr;
    PreviewView* m_view = nullptr;
    QPointer<QWidget> m_viewWidget;
};

// The live preview in the main window, shown while the view option
// "PreviewPane" is on (F12 in every document's File menu). The pane follows
// the active document: its page is given to the engine again each time the
// text has rested (PageDocument::revised(), never while a key is being
// handled) and when its file or form changes, without saving and without
// touching the file, from the page document's one copy of the text; the
// caret's element is
// scrolled into view; a double click in the page moves the caret to the
// element's start tag; a link opens in browser 1. While the option is off
// nothing of the pane is built, so a start without it maps no engine.
//
// The main window makes one:
//     m_preview = new PreviewControl(this, m_mdiArea, m_viewOptions, m_services);
class PreviewControl : public QObject {
    Q_OBJECT
public:
    PreviewControl(QMainWindow* window, QMdiArea* documents, ViewOptions& options,
                   const AppServices& services);

    // The pane, once it has been shown.
    PreviewPane* pane() const { return m_pane; }

    // The time the text must rest before the page is given again.
    static constexpr int PauseMs = PageDocument::RevisedPauseMs;

Q_SIGNALS:
    // A page has been shown in the pane (tests and benchmarks wait on it).
    void pageShown();

private:
    void followOptions();
    void showPane();
    void startEngine();
    void activeDocumentChanged();
    void update();
    void revealCaret();
    void sourceClicked(int offset);
    void shown();

    QPointer<QMainWindow> m_window;
    QPointer<QMdiArea> m_documents;
    ViewOptions& m_options;
    AppServices m_services;
    QPointer<PreviewPane> m_pane;
    // The active document: its window, text box and page.
    QPointer<QWidget> m_activeWindow;
    QPointer<QPlainTextEdit> m_textBox;
    QPointer<PageDocument> m_page;
    QList<QMetaObject::Connection> m_activeConnections;
    // The revision of the active page's text last read.
    int m_readRevision = -1;
    // What the shown page was made from: its elements, the text's revision.
    SourceMap m_shownMap;
    SourceMap m_pendingMap;
    int m_shownRevision = -1;
    int m_pendingRevision = -1;
    bool m_revealWanted = false;
    bool m_engineTried = false;
    int m_startDelays = 0;
};
