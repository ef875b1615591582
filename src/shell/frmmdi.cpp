#include "shell/frmmdi.h"

#include "about/frmabout.h"
#include "common/busycursor.h"
#include "common/leadingnumber.h"
#include "common/programtexts.h"
#include "common/settingsstore.h"
#include "common/twips.h"
#include "dialogs/ccommondlg.h"
#include "documents/frmnotepad.h"
#include "documents/pagefiles.h"
#include "documents/recentfilemenu.h"
#include "documents/skeleton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QSessionManager>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString MainFormKey = QStringLiteral("MainForm");

QLabel* addStatusLabel(QWidget* bar, const char* objectName, const QRect& twips) {
    auto* label = new QLabel(bar);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setGeometry(Twips::toPixels(twips));
    label->setFont(QFont(GothicFace, 9));
    return label;
}

// Two paths name the same file when their canonical forms agree.
QString fileIdentity(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

} // namespace

frmMDI::frmMDI(const AppServices& services, QWidget* parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_recentFiles(services.settings)
    , m_userTags(services.settings)
    , m_fileDialogs(services) {
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(ProgramTitle);
    setAcceptDrops(true);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_mdiArea = new QMdiArea(central);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    layout->addWidget(m_mdiArea, 1);
    setCentralWidget(central);
    buildStatusBar();
    buildMenus();

    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { activeDocumentChanged(); });
    // The end of a desktop session closes the program as the user would.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager& manager) { commitSessionData(manager); });

    restorePlacement();
}

frmMDI::~frmMDI() {
    // Document windows go before the rest of the main window: their close
    // notifications must not reach a half-destroyed frame.
    for (QMdiSubWindow* frame : m_mdiArea->subWindowList())
        delete frame;
}

void frmMDI::Load() {
    show();
    // Dialogs start in the user's home folder; the program's own folder is
    // not a place for pages on this platform.
    QDir::setCurrent(QDir::homePath());
    NewDocument();
    m_findState.direction = FindDirection::Forward;
    cCommonDlg::CustomColors().fill(0xFFFFFF);
}

void frmMDI::buildMenus() {
    m_menuBars = new QStackedWidget(this);
    m_menuBars->setObjectName(QStringLiteral("menuBars"));
    m_ownMenuBar = new QMenuBar(m_menuBars);
    m_ownMenuBar->setObjectName(QStringLiteral("menuBar"));
    m_ownMenus = BuildProgramMenus(m_ownMenuBar, m_recentFiles, MenuBarKind::MainWindow);
    connectProgramMenus(m_ownMenus, this, MenuBarKind::MainWindow);
    m_menuBars->addWidget(m_ownMenuBar);
    m_menuBars->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMenuWidget(m_menuBars);
}

void frmMDI::connectProgramMenus(const ProgramMenus& menus, QWidget* owner, MenuBarKind kind) {
    const QPointer<QWidget> dialogOwner(owner);
    connect(menus.newItem, &QAction::triggered, this, [this] { newDocumentCommand(); });
    connect(menus.openItem, &QAction::triggered, this,
            [this, dialogOwner] { OpenWithDialog(dialogOwner ? dialogOwner.data() : this); });
    connect(menus.aboutItem, &QAction::triggered, this, [this] { ShowAbout(); });
    connect(menus.recentFiles, &RecentFileMenu::chosen, this, [this, kind](int entry) {
        OpenRecentFile(entry);
        // From the main window's own menu no document window was open.
        if (kind == MenuBarKind::MainWindow)
            ShowToolbarRows();
    });
    if (kind == MenuBarKind::MainWindow) {
        connect(menus.exitItem, &QAction::triggered, this, [this] { exitAtOnce(); });
        return;
    }
    connect(menus.exitItem, &QAction::triggered, this, [this] { close(); });
    connect(menus.cascadeItem, &QAction::triggered, this, [this] { CascadeWindows(); });
    connect(menus.tileItem, &QAction::triggered, this, [this] { TileWindowsHorizontally(); });
    connect(menus.arrangeItem, &QAction::triggered, this, [this] { ArrangeIcons(); });
    attachWindowList(menus.window);
}

void frmMDI::buildStatusBar() {
    auto* StatusBarPic = new QWidget(centralWidget());
    StatusBarPic->setObjectName(QStringLiteral("StatusBarPic"));
    StatusBarPic->setFixedHeight(Twips::toPixelsY(285));
    m_statusBarBox = addStatusLabel(StatusBarPic, "StatusBarBox", QRect(15, 30, 4635, 255));
    m_timebarBox = addStatusLabel(StatusBarPic, "TimebarBox", QRect(4680, 30, 1020, 255));
    m_updateStatus = addStatusLabel(StatusBarPic, "UpdateStatus", QRect(5745, 30, 1020, 255));
    centralWidget()->layout()->addWidget(StatusBarPic);
}

void frmMDI::restorePlacement() {
    const Placement stored = m_services.settings.ReadPlacement(MainFormKey);
    const QSize screen = Twips::screenSizeTwips();
    if (!stored.top.isEmpty() && PlacementFitsScreen(stored, screen.width(), screen.height())) {
        move(Twips::toPixelsX(LeadingNumber(stored.left)),
             Twips::toPixelsY(LeadingNumber(stored.top)));
        resize(Twips::toPixelsX(LeadingNumber(stored.width)),
               Twips::toPixelsY(LeadingNumber(stored.height)));
        return;
    }
    const int width = int(screen.width() * 0.75);
    const int height = int(screen.height() * 0.75);
    resize(Twips::toPixelsX(width), Twips::toPixelsY(height));
    move(Twips::toPixelsX((screen.width() - width) / 2),
         Twips::toPixelsY((screen.height() - height) / 2));
}

void frmMDI::storePlacement() {
    if (isMinimized() || isMaximized() || isFullScreen())
        return;
    m_services.settings.WritePlacement(MainFormKey, {QString::number(Twips::fromPixelsY(y())),
                                                     QString::number(Twips::fromPixelsX(x())),
                                                     QString::number(Twips::fromPixelsY(height())),
                                                     QString::number(Twips::fromPixelsX(width()))});
}

frmNotePad* frmMDI::ActiveDocument() const {
    QMdiSubWindow* frame = m_mdiArea->currentSubWindow();
    return frame ? qobject_cast<frmNotePad*>(frame->widget()) : nullptr;
}

frmNotePad* frmMDI::document(int slot) const {
    return m_windows.value(slot);
}

QList<frmNotePad*> frmMDI::openDocuments() const {
    QList<frmNotePad*> open;
    for (int slot : m_documents.openSlots()) {
        if (frmNotePad* window = m_windows.value(slot))
            open.append(window);
    }
    return open;
}

frmNotePad* frmMDI::showNewWindow(const QString& text, const DocumentFile& file) {
    const int slot = m_documents.FindFreeSlot();
    auto* window =
        new frmNotePad(DocumentContext{m_services, m_fileDialogs, m_recentFiles, m_userTags}, slot);
    window->setWindowIcon(windowIcon());
    m_windows[slot] = window;
    connect(window, &frmNotePad::closed, this,
            [this](int closedSlot) { documentClosed(closedSlot); });
    connect(window, &frmNotePad::modifiedChanged, this, [this] { updateModifiedIndicator(); });
    connectProgramMenus(window->programMenus(), window, MenuBarKind::Document);
    window->load(text, file);

    QMdiSubWindow* frame = m_mdiArea->addSubWindow(window);
    const QSize area = m_mdiArea->viewport()->size();
    frame->resize(qMax(area.width() * 2 / 3, 400), qMax(area.height() * 2 / 3, 300));
    placeNewWindow(slot, frame);
    window->ApplyEditorFont();
    frame->show();
    m_mdiArea->setActiveSubWindow(frame);
    return window;
}

void frmMDI::placeNewWindow(int slot, QMdiSubWindow* frame) {
    if (frame->isMinimized() || frame->isMaximized())
        return;
    QPoint previous;
    if (const frmNotePad* before = m_windows.value(slot - 1); before && before->parentWidget()) {
        const QPoint pixels = before->parentWidget()->pos();
        previous = QPoint(Twips::fromPixelsX(pixels.x()), Twips::fromPixelsY(pixels.y()));
    }
    const QPoint twips = CascadePosition(slot, previous);
    frame->move(Twips::toPixelsX(twips.x()), Twips::toPixelsY(twips.y()));
}

frmNotePad* frmMDI::NewDocument() {
    const QString userName =
        m_services.settings.ReadSetting(SettingsKeys::Product, QStringLiteral("UserName"));
    frmNotePad* window = showNewWindow(SkeletonText(userName), DocumentFile{});
    ShowToolbarRows();
    return window;
}

void frmMDI::newDocumentCommand() {
    // Every File menu follows the recent files by itself, the new window's
    // included.
    NewDocument();
}

void frmMDI::ShowToolbarRows() {
    // The toolbar's document buttons come back with the first document.
    m_toolbarRowsHidden = false;
}

void frmMDI::updateModifiedIndicator() {
    const frmNotePad* active = ActiveDocument();
    const bool modified = active && active->isModified();
    m_updateStatus->setText(modified ? QStringLiteral("変更") : QString());
}

void frmMDI::activeDocumentChanged() {
    showMenuBarOf(ActiveDocument());
    updateModifiedIndicator();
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
    m_documents.markClosed(slot);
    if (frmNotePad* window = m_windows.value(slot); window && currentMenuBar() == window->menuBar())
        showMenuBarOf(nullptr);
    if (m_documents.AnyDocumentOpen())
        return;
    // The last document has closed: the document buttons wait for the next
    // document.
    m_toolbarRowsHidden = true;
    m_updateStatus->clear();
}

frmNotePad* frmMDI::findOpenFile(const QString& path) const {
    const QString identity = fileIdentity(path);
    for (frmNotePad* window : openDocuments()) {
        if (!window->isUntitled() && fileIdentity(window->file().path) == identity)
            return window;
    }
    return nullptr;
}

frmNotePad* frmMDI::OpenFileInWindow(const QString& path) {
    // A file already open is shown, not opened twice: two windows on one
    // file would overwrite each other's edits.
    if (frmNotePad* open = findOpenFile(path)) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(open->parentWidget()))
            m_mdiArea->setActiveSubWindow(frame);
        return open;
    }
    std::optional<LoadedPage> page = PageFiles(m_services).ReadPage(this, path);
    if (!page)
        return nullptr;
    const BusyCursor busy;
    return showNewWindow(page->text, page->file);
}

void frmMDI::OpenWithDialog(QWidget* owner) {
    const QString path = m_fileDialogs.OpenDialog(owner);
    if (path.isEmpty())
        return;
    OpenFileInWindow(path);
    m_recentFiles.AddRecentFile(path);
    ShowToolbarRows();
}

void frmMDI::ToolbarSave() {
    if (frmNotePad* window = ActiveDocument())
        window->ToolbarSave();
}

void frmMDI::OpenDroppedFiles(const QStringList& paths) {
    const PageFiles files(m_services);
    for (const QString& path : paths) {
        if (!files.RefuseIfTooLarge(this, path, PageFiles::NamePath::Yes))
            break;
        OpenFileInWindow(path);
        m_recentFiles.AddRecentFile(path);
        ShowToolbarRows();
    }
    activateWindow();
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
    QTimer::singleShot(0, this, [this, paths] { OpenDroppedFiles(paths); });
}

void frmMDI::OpenRecentFile(int entry) {
    const QString path = m_recentFiles.entries().value(entry - 1);
    if (path.isEmpty())
        return;
    // A file that has grown past the limit since it was listed is refused
    // like one chosen in the open dialog; the entry stays.
    if (PageFiles(m_services).RefuseIfTooLarge(this, path, PageFiles::NamePath::No))
        OpenFileInWindow(path);
}

void frmMDI::CascadeWindows() {
    m_mdiArea->cascadeSubWindows();
}

void frmMDI::TileWindowsHorizontally() {
    // One above the other, each as wide as the area.
    QList<QMdiSubWindow*> frames;
    for (QMdiSubWindow* frame : m_mdiArea->subWindowList(QMdiArea::StackingOrder)) {
        if (!frame->isMinimized())
            frames.append(frame);
    }
    if (frames.isEmpty())
        return;
    const QRect area = m_mdiArea->viewport()->rect();
    const int height = area.height() / int(frames.size());
    int top = 0;
    for (QMdiSubWindow* frame : frames) {
        frame->showNormal();
        frame->setGeometry(0, top, area.width(), height);
        top += height;
    }
}

void frmMDI::ArrangeIcons() {
    // Minimised windows in a row along the bottom of the area.
    const QRect area = m_mdiArea->viewport()->rect();
    int left = 0;
    for (QMdiSubWindow* frame : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!frame->isMinimized())
            continue;
        frame->move(left, area.height() - frame->height());
        left += frame->width();
    }
}

void frmMDI::attachWindowList(QMenu* windowMenu) {
    // The open document windows are listed below the menu's own items.
    auto* separator = windowMenu->addSeparator();
    connect(windowMenu, &QMenu::aboutToShow, windowMenu, [this, windowMenu, separator] {
        const QList<QAction*> actions = windowMenu->actions();
        for (qsizetype i = actions.indexOf(separator) + 1; i < actions.size(); ++i)
            delete actions[i];
        const QList<QMdiSubWindow*> frames = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
        separator->setVisible(!frames.isEmpty());
        int number = 1;
        for (QMdiSubWindow* frame : frames) {
            QString caption = frame->windowTitle();
            caption.replace(u'&', QStringLiteral("&&"));
            QAction* item =
                windowMenu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(caption));
            item->setCheckable(true);
            item->setChecked(frame == m_mdiArea->currentSubWindow());
            connect(item, &QAction::triggered, m_mdiArea,
                    [this, frame = QPointer<QMdiSubWindow>(frame)] {
                        if (frame)
                            m_mdiArea->setActiveSubWindow(frame);
                    });
        }
    });
}

QString frmMDI::previewFolder() {
    if (!m_previewFolder)
        m_previewFolder =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/velmora-XXXXXX"));
    return m_previewFolder->path();
}

void frmMDI::ShowAbout() {
    frmAbout about(this);
    about.exec();
}

void frmMDI::exitAtOnce() {
    // The main window's own Exit is only reachable with no document open:
    // nothing to ask and the placement is not stored.
    m_exiting = true;
    close();
}

bool frmMDI::queryCloseDocuments() {
    for (frmNotePad* window : openDocuments()) {
        if (!window->QueryUnload())
            return false;
    }
    return true;
}

void frmMDI::commitSessionData(QSessionManager& manager) {
    if (!manager.allowsInteraction()) {
        // Nothing can be asked: the documents stay open for the session's
        // own end, and only the placement is kept.
        storePlacement();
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
    for (frmNotePad* window : openDocuments())
        window->closeWithoutAsking();
    storePlacement();
    m_previewFolder.reset();
    event->accept();
}
