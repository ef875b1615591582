#include "documents/documentmanager.h"

#include "common/busycursor.h"
#include "common/settingsstore.h"
#include "common/twips.h"
#include "documents/documentdecorations.h"
#include "documents/filedialogs.h"
#include "documents/recentfiles.h"
#include "pagefiles/pagefiles.h"
#include "pagefiles/skeleton.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

// Two paths name the same file when their canonical forms agree.
QString fileIdentity(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

} // namespace

DocumentManager::DocumentManager(const DocumentContext& context, QMdiArea* area,
                                 QWidget* mainWindow, DocumentDecorations* features)
    : QObject(mainWindow)
    , m_context(context)
    , m_area(area)
    , m_mainWindow(mainWindow)
    , m_features(features) {}

DocumentManager::~DocumentManager() = default;

frmNotePad* DocumentManager::activeDocument() const {
    QMdiSubWindow* frame = m_area ? m_area->currentSubWindow() : nullptr;
    return frame ? qobject_cast<frmNotePad*>(frame->widget()) : nullptr;
}

frmNotePad* DocumentManager::document(int slot) const {
    return m_windows.value(slot);
}

QList<frmNotePad*> DocumentManager::openDocuments() const {
    QList<frmNotePad*> open;
    for (int slot : m_table.openSlots()) {
        if (frmNotePad* window = m_windows.value(slot))
            open.append(window);
    }
    return open;
}

frmNotePad* DocumentManager::NewDocument() {
    const QString userName =
        m_context.services.settings.ReadSetting(SettingsKeys::Product, QStringLiteral("UserName"));
    return showNewWindow(skeletonText(userName), DocumentFile{});
}

frmNotePad* DocumentManager::newRecoveryWindow() {
    return showNewWindow(QString(), DocumentFile{});
}

frmNotePad* DocumentManager::showNewWindow(const QString& text, const DocumentFile& file) {
    const int slot = m_table.FindFreeSlot();
    auto* window = new frmNotePad(m_context, slot);
    if (m_mainWindow)
        window->setWindowIcon(m_mainWindow->windowIcon());
    m_windows[slot] = window;
    // Every feature attaches here, before the window has its text.
    if (m_features)
        m_features->attach({*window, *window->Text1(), *window->page()});
    connect(window, &frmNotePad::closed, this, [this](int closedSlot) {
        m_table.markClosed(closedSlot);
        Q_EMIT documentClosed(closedSlot);
    });
    Q_EMIT documentCreated(window);
    window->load(text, file);

    QMdiSubWindow* frame = m_area->addSubWindow(window);
    // The document's own "閉じる(&C)" carries Ctrl+F4 (and asks to save);
    // the frame's system menu giving it too would leave the key ambiguous.
    if (const QMenu* systemMenu = frame->systemMenu()) {
        for (QAction* item : systemMenu->actions()) {
            if (item->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4)))
                item->setShortcuts({});
        }
    }
    const QSize area = m_area->viewport()->size();
    frame->resize(qMax(area.width() * 2 / 3, 400), qMax(area.height() * 2 / 3, 300));
    PlaceNewWindow(slot, frame);
    window->ApplyEditorFont();
    frame->show();
    m_area->setActiveSubWindow(frame);
    return window;
}

void DocumentManager::PlaceNewWindow(int slot, QMdiSubWindow* frame) {
    if (frame->isMinimized() || frame->isMaximized())
        return;
    QPoint previous;
    if (const frmNotePad* before = m_windows.value(slot - 1); before && before->parentWidget()) {
        const QPoint pixels = before->parentWidget()->pos();
        previous = QPoint(Twips::fromPixelsX(pixels.x()), Twips::fromPixelsY(pixels.y()));
    }
    const QPoint twips = cascadePosition(slot, previous);
    frame->move(Twips::toPixelsX(twips.x()), Twips::toPixelsY(twips.y()));
}

frmNotePad* DocumentManager::findOpenFile(const QString& path) const {
    const QString identity = fileIdentity(path);
    for (frmNotePad* window : openDocuments()) {
        if (!window->isUntitled() && fileIdentity(window->file().path) == identity)
            return window;
    }
    return nullptr;
}

void DocumentManager::activate(frmNotePad* window) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        m_area->setActiveSubWindow(frame);
}

frmNotePad* DocumentManager::OpenFileInWindow(const QString& path) {
    // A file already open is shown, not opened twice: two windows on one
    // file would overwrite each other's edits.
    if (frmNotePad* open = findOpenFile(path)) {
        activate(open);
        return open;
    }
    std::optional<LoadedPage> page = PageFiles(m_context.services).readPage(m_mainWindow, path);
    if (!page)
        return nullptr;
    const BusyCursor busy;
    return showNewWindow(page->text, page->file);
}

DocumentManager::Outcome DocumentManager::open(const QString& path, OpenSource source) {
    // Nothing is read for a file that is open already, so its size does not
    // matter: it is shown.
    if (!findOpenFile(path)) {
        const bool fromMenu = source == OpenSource::Dialog || source == OpenSource::Recent;
        if (!PageFiles(m_context.services)
                 .refuseIfTooLarge(m_mainWindow, path,
                                   fromMenu ? PageFiles::NamePath::No : PageFiles::NamePath::Yes))
            return {nullptr, true};
    }
    frmNotePad* window = OpenFileInWindow(path);
    // A recent entry is listed already and keeps its place, whatever its
    // spelling; a file that was refused never enters the list.
    if (window && source != OpenSource::Recent)
        m_context.recentFiles.AddRecentFile(path);
    return {window, false};
}

frmNotePad* DocumentManager::openFile(const QString& path, OpenSource source) {
    return open(path, source).window;
}

int DocumentManager::openFiles(const QStringList& paths, OpenSource source) {
    int shown = 0;
    for (const QString& path : paths) {
        const Outcome outcome = open(path, source);
        if (outcome.window)
            ++shown;
        if (outcome.tooLarge && source == OpenSource::Drop)
            break;
    }
    return shown;
}

void DocumentManager::OpenWithDialog(QWidget* owner) {
    const QString path = m_context.fileDialogs.openDialog(owner);
    if (!path.isEmpty())
        openFile(path, OpenSource::Dialog);
}

void DocumentManager::openRecentFile(int entry) {
    const QString path = m_context.recentFiles.entries().value(entry - 1);
    if (path.isEmpty())
        return;
    // A file that has grown past the limit since it was listed is refused
    // like one chosen in the open dialog; the entry stays.
    openFile(path, OpenSource::Recent);
}
