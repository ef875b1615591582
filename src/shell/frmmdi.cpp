#include "shell/frmmdi.h"

#include "about/frmabout.h"
#include "checker/pagecheckpane.h"
#include "common/programtexts.h"
#include "common/settingsstore.h"
#include "common/twips.h"
#include "common/windowplacement.h"
#include "dialogs/ccommondlg.h"
#include "documents/documentdecorations.h"
#include "documents/documentmanager.h"
#include "documents/frmnotepad.h"
#include "documents/recentfilemenu.h"
#include "editing/editmenu.h"
#include "editing/finddialogs.h"
#include "findinfiles/findinfilescontrol.h"
#include "preferences/frmprep.h"
#include "preferences/preview.h"
#include "preview/previewpane.h"
#include "recovery/recoverykeeper.h"
#include "recovery/recoveryoffer.h"
#include "recovery/terminationsignals.h"
#include "shell/documentfeatures.h"
#include "shell/programstatusbar.h"
#include "shell/windowmenu.h"
#include "toolbar/pictoolbar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSessionManager>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Attached with the window's features, as the text box's child.
RecoveryKeeper* recoveryKeeperOf(const frmNotePad* window) {
    return window->Text1()->findChild<RecoveryKeeper*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

// Find in files reaches the open documents through their pages.
class frmMDI::OpenDocumentPages final : public OpenPages {
public:
    explicit OpenDocumentPages(DocumentManager& documents)
        : m_documents(documents) {}
    PageWindow activePage() const override { return pageWindowOf(m_documents.activeDocument()); }
    PageWindow pageOfFile(const QString& path) const override {
        return pageWindowOf(m_documents.findOpenFile(path));
    }
    PageWindow openPage(const QString& path) override {
        return pageWindowOf(m_documents.openFile(path, OpenSource::Dialog));
    }

private:
    DocumentManager& m_documents;
};

frmMDI::frmMDI(const AppServices& services, QWidget* parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_recentFiles(services.settings)
    , m_userTags(services.settings)
    , m_viewOptions(services.settings, this)
    , m_typingAids(services.settings, this)
    , m_fileDialogs(services) {
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(ProgramTitle);
    setAcceptDrops(true);

    // The menu bar and the toolbar span the window at the top and the status
    // bar at the foot; the documents fill what is between. Panes beside the
    // documents (a preview at the right, a list of problems below) are dock
    // widgets, which sit between the two bars, next to the documents.
    m_toolbar = new picToolbar(this);
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdiArea);
    m_statusBar = new ProgramStatusBar(m_services.clock, this);
    setStatusBar(m_statusBar);

    m_features = new DocumentDecorations(this);
    m_documents = new DocumentManager(
        DocumentContext{m_services, m_fileDialogs, m_recentFiles, m_userTags, m_viewOptions},
        m_mdiArea, this, m_features);
    connect(m_documents, &DocumentManager::documentCreated, this,
            [this](frmNotePad* window) { connectDocument(window); });
    connect(m_documents, &DocumentManager::documentClosed, this,
            [this](int slot) { documentClosed(slot); });

    connect(m_toolbar, &picToolbar::commandRequested, this,
            [this](ToolbarCommand command) { runToolbarCommand(command); });
    connect(m_toolbar, &picToolbar::helpTextChanged, m_statusBar, &ProgramStatusBar::setHelpText);
    connect(&m_viewOptions, &ViewOptions::switched, m_toolbar, [this](ViewSwitch which, bool on) {
        if (which == ViewSwitch::Toolbar)
            m_toolbar->setVisible(on);
    });
    m_checker = new PageCheckControl(this, m_mdiArea, m_viewOptions);
    connect(m_checker, &PageCheckControl::statusText, m_statusBar, &ProgramStatusBar::setHelpText);
    m_openPages = std::make_unique<OpenDocumentPages>(*m_documents);
    m_findInFiles = new FindInFilesControl(this, *m_openPages, m_services);
    m_preview = new PreviewControl(this, m_mdiArea, m_viewOptions, m_services);
    registerDocumentFeatures(*m_features,
                             {m_viewOptions, m_typingAids, m_recovery, *m_checker, *m_findInFiles});
    buildMenus();
    m_find = std::make_unique<FindDialogs>(
        m_services, m_findState,
        [this]() -> QPlainTextEdit* {
            frmNotePad* active = activeDocument();
            return active ? active->Text1() : nullptr;
        },
        this);

    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { activeDocumentChanged(); });
    // The end of a desktop session closes the program as the user would.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager& manager) { commitSessionData(manager); });

    restorePlacement();
}

frmMDI::~frmMDI() {
    // Document windows go before the rest of the main window: their close
    // notifications must not reach a half-destroyed frame.
    m_find.reset();
    for (QMdiSubWindow* frame : m_mdiArea->subWindowList())
        delete frame;
}

void frmMDI::runToolbarCommand(const ToolbarCommand& command) {
    using Kind = ToolbarCommand::Kind;
    switch (command.kind) {
    case Kind::New:
        NewDocument();
        return;
    case Kind::Open:
        OpenWithDialog(this);
        return;
    case Kind::Preferences:
        showPreferences();
        return;
    default:
        break;
    }
    // The other buttons are shown only while a document is open, and act
    // on it.
    if (frmNotePad* active = activeDocument())
        active->runToolbarCommand(command);
}

void frmMDI::Load(const QStringList& files) {
    show();
    // Dialogs start in the user's home folder; the program's own folder is
    // not a place for pages on this platform.
    QDir::setCurrent(QDir::homePath());
    openFiles(files);
    if (!m_documents->AnyDocumentOpen())
        NewDocument();
    m_findState.direction = FindDirection::Forward;
    cCommonDlg::CustomColors().fill(0xFFFFFF);
}

void frmMDI::buildMenus() {
    m_menuBars = new QStackedWidget(this);
    m_menuBars->setObjectName(QStringLiteral("menuBars"));
    m_ownMenuBar = new QMenuBar(m_menuBars);
    m_ownMenuBar->setObjectName(QStringLiteral("menuBar"));
    m_ownMenus =
        buildProgramMenus(m_ownMenuBar, m_recentFiles, m_viewOptions, MenuBarKind::MainWindow);
    connectProgramMenus(m_ownMenus, this, MenuBarKind::MainWindow);
    m_menuBars->addWidget(m_ownMenuBar);
    m_menuBars->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("menuAndToolbar"));
    auto* layout = new QVBoxLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_menuBars);
    layout->addWidget(m_toolbar);
    setMenuWidget(top);
}

void frmMDI::connectProgramMenus(const ProgramMenus& menus, QWidget* owner, MenuBarKind kind) {
    const QPointer<QWidget> dialogOwner(owner);
    connect(menus.newItem, &QAction::triggered, this, [this] { NewDocument(); });
    connect(menus.openItem, &QAction::triggered, this,
            [this, dialogOwner] { OpenWithDialog(dialogOwner ? dialogOwner.data() : this); });
    connect(menus.aboutItem, &QAction::triggered, this, [this] {
        frmAbout about(this);
        about.exec();
    });
    connect(menus.recentFiles, &RecentFileMenu::chosen, this,
            [this](int entry) { m_documents->openRecentFile(entry); });
    if (kind == MenuBarKind::MainWindow) {
        connect(menus.exitItem, &QAction::triggered, this, [this] { exitAtOnce(); });
        return;
    }
    connect(menus.exitItem, &QAction::triggered, this, [this] { close(); });
    connect(menus.preferencesItem, &QAction::triggered, this, [this] { showPreferences(); });
    connect(menus.cascadeItem, &QAction::triggered, m_mdiArea,
            [this] { cascadeWindows(m_mdiArea); });
    connect(menus.tileItem, &QAction::triggered, m_mdiArea,
            [this] { tileWindowsHorizontally(m_mdiArea); });
    connect(menus.arrangeItem, &QAction::triggered, m_mdiArea, [this] { arrangeIcons(m_mdiArea); });
    attachWindowList(menus.window, m_mdiArea);
}

void frmMDI::connectDocument(frmNotePad* window) {
    connectProgramMenus(window->programMenus(), window, MenuBarKind::Document);
    const EditMenu* edit = window->editMenu();
    connect(edit, &EditMenu::findRequested, this, [this] { m_find->showFind(); });
    connect(edit, &EditMenu::findNextRequested, this, [this] { m_find->findNext(); });
    connect(edit, &EditMenu::replaceRequested, this, [this] { m_find->showReplace(); });
    const QPointer<frmNotePad> document(window);
    for (int browser = 1; browser <= 2; ++browser) {
        connect(window->programMenus().browseItems[browser], &QAction::triggered, this,
                [this, document, browser] { previewInBrowser(document, browser); });
    }
    // The toolbar's document buttons come back with the first document.
    m_toolbar->setRowsHidden(false);
}

void frmMDI::restorePlacement() {
    if (const std::optional<QRect> stored =
            storedPlacement(m_services.settings, SettingsKeys::MainForm)) {
        move(stored->topLeft());
        resize(stored->size());
        return;
    }
    // Three quarters of the screen, in the middle of it.
    const QSize screen = Twips::screenSizeTwips();
    const int width = int(screen.width() * 0.75);
    const int height = int(screen.height() * 0.75);
    resize(Twips::toPixelsX(width), Twips::toPixelsY(height));
    move(Twips::toPixelsX((screen.width() - width) / 2),
         Twips::toPixelsY((screen.height() - height) / 2));
}

frmNotePad* frmMDI::activeDocument() const {
    return m_documents->activeDocument();
}

frmNotePad* frmMDI::NewDocument() {
    return m_documents->NewDocument();
}

void frmMDI::OpenWithDialog(QWidget* owner) {
    m_documents->OpenWithDialog(owner);
}

bool frmMDI::ToolbarRowsHidden() const {
    return m_toolbar->rowsHidden();
}

void frmMDI::activeDocumentChanged() {
    frmNotePad* active = activeDocument();
    showMenuBarOf(active);
    m_statusBar->showDocument(active);
}

QMenuBar* frmMDI::currentMenuBar() const {
    return qobject_cast<QMenuBar*>(m_menuBars->currentWidget());
}

void frmMDI::showMenuBarOf(frmNotePad* document) {
    QMenuBar* wanted = document ? document->menuBar() : m_ownMenuBar;
    if (!wanted)
        return;
    if (m_menuBars->indexOf(wanted) < 0)
        m_menuBars->addWidget(wanted);
    m_menuBars->setCurrentWidget(wanted);
}

void frmMDI::documentClosed(int slot) {
    if (frmNotePad* window = m_documents->document(slot);
        window && currentMenuBar() == window->menuBar())
        showMenuBarOf(nullptr);
    if (m_documents->AnyDocumentOpen())
        return;
    // The last document has closed: the document buttons wait for the next
    // document, and there is nothing left to search.
    m_toolbar->setRowsHidden(true);
    m_find->closeAll();
    m_statusBar->showDocument(nullptr);
}

void frmMDI::openFiles(const QStringList& paths) {
    m_documents->openFiles(paths, OpenSource::CommandLine);
    if (paths.isEmpty())
        return;
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void frmMDI::offerRecovery() {
    if (m_terminationStatus)
        return;
    frmNotePad* first = m_documents->document(1);
    const bool firstUntouched = first && first->isUntitled() && !first->isModified();
    int restored = 0;
    ::offerRecovery(m_recovery, m_services.messages, this,
                    [this, &restored](const RecoveryCopy& copy) {
                        frmNotePad* window = m_documents->newRecoveryWindow();
                        window->restore(copy);
                        ++restored;
                        return recoveryKeeperOf(window);
                    });
    if (restored > 0 && firstUntouched && m_documents->isOpen(1) &&
        m_documents->document(1) == first)
        first->closeWithoutAsking();
}

void frmMDI::watchTerminationSignals() {
    auto* termination = new TerminationSignals(this);
    connect(termination, &TerminationSignals::terminationRequested, this, [this](int signal) {
        for (frmNotePad* window : m_documents->openDocuments()) {
            if (RecoveryKeeper* keeper = recoveryKeeperOf(window))
                keeper->writeNow();
        }
        // No prompts and no clearing of the store: the copies stay for the
        // next start.
        m_exiting = true;
        m_terminationStatus = 128 + signal;
        QCoreApplication::exit(*m_terminationStatus);
    });
}

void frmMDI::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void frmMDI::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    event->acceptProposedAction();
    // Opened once the drop has returned: a message box must not hold the
    // file manager's drag until it is answered.
    QTimer::singleShot(0, this, [this, paths] {
        m_documents->openFiles(paths, OpenSource::Drop);
        activateWindow();
    });
}

QString frmMDI::previewFolder() {
    if (!m_previewFolder)
        m_previewFolder = std::make_unique<PreviewFolder>();
    return m_previewFolder->path();
}

void frmMDI::previewInBrowser(frmNotePad* document, int browser) {
    if (!document)
        return;
    if (!m_previewFolder)
        m_previewFolder = std::make_unique<PreviewFolder>();
    PreviewInBrowser(m_services, document, *m_previewFolder, browser, document->text(),
                     document->file().path, document->file().format);
}

void frmMDI::showPreferences() {
    frmNotePad* active = activeDocument();
    const EditorFont font =
        active ? editorFontOf(active->Text1()) : storedEditorFont(m_services.settings);
    frmPrep dialog(m_services, font, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_viewOptions.editorFontStored();
    m_typingAids.reload();
}

void frmMDI::exitAtOnce() {
    // The main window's own Exit is only reachable with no document open:
    // nothing to ask and the placement is not stored.
    m_exiting = true;
    m_recovery.clear();
    close();
}

bool frmMDI::queryCloseDocuments() {
    for (frmNotePad* window : m_documents->openDocuments()) {
        if (!window->QueryUnload())
            return false;
    }
    return true;
}

void frmMDI::commitSessionData(QSessionManager& manager) {
    if (!manager.allowsInteraction()) {
        // Nothing can be asked: the documents stay open for the session's
        // own end, and only the placement is kept.
        storePlacement(m_services.settings, SettingsKeys::MainForm, *this);
        return;
    }
    const bool agreed = queryCloseDocuments();
    manager.release();
    if (!agreed) {
        manager.cancel();
        return;
    }
    m_closing = true;
    close();
}

void frmMDI::closeEvent(QCloseEvent* event) {
    if (m_exiting) {
        event->accept();
        return;
    }
    setAcceptDrops(false);
    // At the end of a session the documents have been asked already.
    const bool agreed = m_closing || queryCloseDocuments();
    m_closing = false;
    if (!agreed) {
        // A Cancel keeps the program, and drops are welcome again.
        setAcceptDrops(true);
        event->ignore();
        return;
    }
    for (frmNotePad* window : m_documents->openDocuments())
        window->closeWithoutAsking();
    // The find and replace dialogs keep their placements.
    m_find->closeAll();
    storePlacement(m_services.settings, SettingsKeys::MainForm, *this);
    m_previewFolder.reset();
    m_recovery.clear();
    event->accept();
}
