/*
 * Loads the engine library on demand, builds the dock pane and keeps it in step with the active
 * document. PreviewControl builds the pane only while the view option is on, and starts the engine
 * only after the main window is exposed. It then makes the view with callbacks that check the
 * controller still exists. Each change of active document rewires the page's revised() and
 * fileChanged() and the caret's moves to update() and revealCaret(). update() passes fresh content
 * to the view and parks its source map until shown(), so carets are revealed only against the map
 * of the page actually on screen.
 */
#include "preview/previewpane.h"

#include "highlight/viewoptions.h"
#include "html/htmltree.h"
#include "html/pagedocument.h"
#include "html/pagewindow.h"
#include "preferences/preview.h"
#include "preview/previewengine.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPluginLoader>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

const char PluginFile[] = "velmora_preview.so";

// A non-empty VELMORA_PREVIEW_PLUGIN is the only candidate; otherwise the file beside the program
// is tried before the one in the configured plugin folder.
QStringList pluginCandidates() {
    const QString named = qEnvironmentVariable("VELMORA_PREVIEW_PLUGIN");
    if (!named.isEmpty())
        return {named};
    const QDir programDir(QCoreApplication::applicationDirPath());
    return {programDir.filePath(QLatin1StringView(PluginFile)),
            programDir.filePath(QStringLiteral(VELMORA_PLUGIN_DIR_FROM_BIN "/") +
                                QLatin1StringView(PluginFile))};
}

} // namespace

PreviewEngine* previewEngine() {
    static PreviewEngine* engine = nullptr;
    // Set before the loop, so a library that is missing or fails to open is not looked for again,
    // and every later call returns the same result, possibly null.
    static bool tried = false;
    if (tried)
        return engine;
    tried = true;
    for (const QString& file : pluginCandidates()) {
        if (!QFileInfo::exists(file))
            continue;
        // The loader stays for the run: the engine cannot be unloaded.
        auto* loader = new QPluginLoader(file, QCoreApplication::instance());
        // A file that loads but whose instance is not a PreviewEngine falls through to the
        // warning, and the next candidate is tried.
        if (QObject* instance = loader->instance()) {
            engine = qobject_cast<PreviewEngine*>(instance);
            if (engine)
                return engine;
        }
        qWarning("velmora: the preview library %s does not open: %s", qPrintable(file),
                 qPrintable(loader->errorString()));
    }
    return nullptr;
}

PreviewPane::PreviewPane(QMainWindow* window, ViewOptions& options)
    : QDockWidget(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"), window)
    , m_options(options) {
    setObjectName(QStringLiteral("PreviewPane"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    auto* body = new QWidget(this);
    m_layout = new QVBoxLayout(body);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_note = new QLabel(body);
    m_note->setObjectName(QStringLiteral("lblPreviewNote"));
    m_note->setWordWrap(true);
    m_note->setMargin(4);
    m_note->hide();
    m_layout->addWidget(m_note);
    // The stretch at index 1 keeps the note at the top while there is no page; makeView() swaps it
    // for the view's widget.
    m_layout->addStretch(1);
    setWidget(body);
    window->addDockWidget(Qt::RightDockWidgetArea, this);
    // A page needs room to be read: two fifths of the window to start with.
    window->resizeDocks({this}, {window->width() * 2 / 5}, Qt::Horizontal);
}

QString PreviewPane::note() const {
    // A hidden note counts as none, so update() can keep the text of a visible one.
    return m_note->isHidden() ? QString() : m_note->text();
}

void PreviewPane::setNote(const QString& note) {
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

PreviewView* PreviewPane::view() const {
    // m_viewWidget is a QPointer, so once the engine's widget is destroyed this returns null
    // instead of a pointer to a dead view.
    return m_viewWidget ? m_view : nullptr;
}

bool PreviewPane::makeView(PreviewViewCallbacks callbacks) {
    // A view that already exists is kept; the callbacks given now are dropped.
    if (view())
        return true;
    PreviewEngine* engine = previewEngine();
    if (!engine) {
        setNote(PreviewNotes::LibraryMissing);
        return false;
    }
    m_view = engine->createView(widget(), std::move(callbacks));
    m_viewWidget = m_view->widget();
    // The page takes the place of the stretch under the note.
    delete m_layout->takeAt(1);
    m_layout->addWidget(m_viewWidget, 1);
    return true;
}

void PreviewPane::setViewVisible(bool visible) {
    if (m_viewWidget)
        m_viewWidget->setVisible(visible);
}

void PreviewPane::closeEvent(QCloseEvent* event) {
    // The pane's own close button is the File menu's item unchecked.
    m_options.setPreviewPane(false);
    event->accept();
}

PreviewControl::PreviewControl(QMainWindow* window, QMdiArea* documents, ViewOptions& options,
                               const AppServices& services)
    : QObject(window)
    , m_window(window)
    , m_documents(documents)
    , m_options(options)
    , m_services(services) {
    connect(documents, &QMdiArea::subWindowActivated, this, [this] { activeDocumentChanged(); });
    connect(&m_options, &ViewOptions::switched, this, [this](ViewSwitch which, bool) {
        if (which == ViewSwitch::PreviewPane)
            followOptions();
    });
    // With the option off, neither the pane nor the engine is built at start.
    if (m_options.previewPane())
        showPane();
}

void PreviewControl::followOptions() {
    if (m_options.previewPane()) {
        showPane();
        return;
    }
    if (m_pane)
        m_pane->hide();
}

void PreviewControl::showPane() {
    if (!m_pane && m_window) {
        m_pane = new PreviewPane(m_window, m_options);
        // The main window shows first; the engine starts a moment later.
        QTimer::singleShot(0, this, &PreviewControl::startEngine);
    }
    if (!m_pane)
        return;
    m_pane->setVisible(true);
    activeDocumentChanged();
}

void PreviewControl::startEngine() {
    if (m_engineTried || !m_pane)
        return;
    // Starting the engine holds the program for a moment: the main window
    // is painted first (a window that never shows waits a second at most).
    QWindow* shown = m_window ? m_window->windowHandle() : nullptr;
    // m_startDelays is compared before it is incremented, so counts 0 to 19 pass: at most 20 waits
    // of 50 ms, then the engine starts even if the window is still not exposed.
    if ((!shown || !shown->isExposed()) && m_startDelays++ < 20) {
        QTimer::singleShot(50, this, &PreviewControl::startEngine);
        return;
    }
    // Set before makeView(), so a library that cannot be opened is not tried again, and update()
    // can tell a failed start from one not yet made.
    m_engineTried = true;
    // The view holds these callbacks and may call them after the controller is gone; each one
    // checks the guarded pointer first.
    const QPointer<PreviewControl> self(this);
    PreviewViewCallbacks callbacks;
    callbacks.sourceClicked = [self](int offset) {
        if (self)
            self->sourceClicked(offset);
    };
    callbacks.linkClicked = [self](const QUrl& url) {
        if (self)
            openLinkInBrowser(self->m_services, self->m_window, url);
    };
    callbacks.shown = [self] {
        if (self)
            self->shown();
    };
    callbacks.failed = [self] {
        if (self && self->m_pane)
            self->m_pane->setNote(PreviewNotes::EngineFailed);
    };
    if (m_pane->makeView(std::move(callbacks)))
        update();
}

void PreviewControl::activeDocumentChanged() {
    const PageWindow document =
        m_documents ? pageWindowOf(m_documents->activeSubWindow()) : PageWindow();
    // A frame without a document (closing) leaves the pane as it is.
    if (m_documents && m_documents->activeSubWindow() && !document)
        return;
    // Connections that are still live mean this page is already wired; an empty list (no document,
    // or the pane was off) lets the same page be wired now.
    if (document.page == m_page && !m_activeConnections.isEmpty())
        return;
    for (const QMetaObject::Connection& connection : std::as_const(m_activeConnections))
        disconnect(connection);
    m_activeConnections.clear();
    m_activeWindow = document.window;
    m_textBox = document.textBox;
    m_page = document.page;
    // Revisions reset so nothing of the previous document's map is used to reveal a caret until
    // this document's page is shown.
    m_shownRevision = -1;
    m_readRevision = -1;
    // The document is still recorded here, so the showPane() that follows can wire it up.
    if (!m_pane || !m_options.previewPane())
        return;
    if (document) {
        QPlainTextEdit* edit = document.textBox;
        m_activeConnections << connect(document.page, &PageDocument::revised, this,
                                       &PreviewControl::update);
        // A new file or form (a save as, another encoding) shows at once; with
        // edits not yet read (a file read again) it waits for revised().
        m_activeConnections << connect(document.page, &PageDocument::fileChanged, this, [this] {
            // Equal revisions mean no edits are waiting to be read; otherwise revised() will
            // follow and call update() itself.
            if (m_page && m_page->revision() == m_readRevision)
                update();
        });
        m_activeConnections << connect(edit, &QPlainTextEdit::cursorPositionChanged, this, [this] {
            // The flag outlives a revealCaret() that returns early, so shown() can reveal the
            // caret once the new page is up.
            m_revealWanted = true;
            revealCaret();
        });
    }
    update();
}

void PreviewControl::update() {
    if (!m_pane || !m_options.previewPane())
        return;
    if (!m_page || !m_textBox) {
        // Without a document, the view or an engine not yet tried gets the NoDocument note; after
        // a failed start the note already shown, such as LibraryMissing, stays.
        m_pane->setNote(m_pane->view() || !m_engineTried ? PreviewNotes::NoDocument
                                                         : m_pane->note());
        m_pane->setViewVisible(false);
        return;
    }
    PreviewView* view = m_pane->view();
    // No page is built before the view exists; startEngine() calls update() again once it has made
    // it.
    if (!view)
        return;
    m_readRevision = m_page->revision();
    PreviewContent content =
        previewContent(m_page->text(), m_page->tree(), m_page->file().path, m_page->file().format);
    m_pane->setNote(content.note);
    m_pane->setViewVisible(true);
    // An empty charset is what previewContent() leaves when the text cannot be encoded: its note
    // is shown and the page shown before is kept.
    if (content.charset.isEmpty())
        return;
    // Kept aside until the view reports the page shown, because the page on screen is still the
    // old one until then.
    m_pendingRevision = m_readRevision;
    m_pendingMap = std::move(content.map);
    view->show(content.bytes, content.mimeType(), content.baseUrl, content.folder);
}

void PreviewControl::shown() {
    m_shownMap = m_pendingMap;
    m_shownRevision = m_pendingRevision;
    if (m_revealWanted)
        revealCaret();
    Q_EMIT pageShown();
}

void PreviewControl::revealCaret() {
    if (!m_pane || !m_pane->view() || !m_textBox || !m_pane->isVisible())
        return;
    QPlainTextEdit* edit = m_textBox;
    // Offsets of an older text would point at the wrong element: the caret
    // is revealed once the page of this text is shown.
    if (!m_page || m_page->revision() != m_shownRevision)
        return;
    m_revealWanted = false;
    // elementAt() takes the last element begun at or before the caret and walks back to the first
    // that still encloses it; with elements at 0 (end 100) and 10 (end 20), caret 25 gives 0, and
    // a caret before 0 gives -1.
    const int offset = m_shownMap.elementAt(edit->textCursor().position());
    if (offset >= 0)
        m_pane->view()->reveal(offset);
}

void PreviewControl::sourceClicked(int offset) {
    if (!m_textBox)
        return;
    QPlainTextEdit* edit = m_textBox;
    QTextCursor cursor(edit->document());
    // characterCount() counts the final paragraph separator, so the last position is one less; for
    // "ab" the count is 3, and an offset of 50 becomes 2.
    cursor.setPosition(qBound(0, offset, edit->document()->characterCount() - 1));
    edit->setTextCursor(cursor);
    // The text box's parent is its MDI frame; making that frame active brings the document forward
    // when another one is active.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(m_activeWindow ? m_activeWindow->parentWidget()
                                                                  : nullptr)) {
        if (m_documents)
            m_documents->setActiveSubWindow(frame);
    }
    if (m_window)
        m_window->activateWindow();
    edit->setFocus();
}
