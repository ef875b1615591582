#include "shell/frmmdi.h"

#include "about/frmabout.h"
#include "common/busycursor.h"
#include "common/leadingnumber.h"
#include "common/menuaction.h"
#include "common/messageboxes.h"
#include "common/programtexts.h"
#include "common/twips.h"
#include "dialogs/ccommondlg.h"
#include "documents/frmnotepad.h"
#include "documents/recentfilemenu.h"
#include "documents/recentfiles.h"
#include "documents/skeleton.h"
#include "markup/markupmenus.h"
#include "common/settingsstore.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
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

} // namespace

frmMDI::frmMDI(const AppServices& services, QWidget* parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_files(services) {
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

    m_userTags = LoadUserTags(m_services.settings);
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
    RefreshRecentMenus();
    m_findState.direction = FindDirection::Forward;
    cCommonDlg::CustomColors().fill(0xFFFFFF);
}

void frmMDI::buildMenus() {
    m_menuBars = new QStackedWidget(this);
    m_menuBars->setObjectName(QStringLiteral("menuBars"));
    m_ownMenuBar = new QMenuBar(m_menuBars);
    m_ownMenuBar->setObjectName(QStringLiteral("menuBar"));
    QMenu* file = m_ownMenuBar->addMenu(FileMenuCaption);
    file->setObjectName(QStringLiteral("mnuFile"));
    connect(AddMenuAction(file, QStringLiteral("mnuFNew"), NewItemCaption,
                          QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, [this] { NewDocumentCommand(); });
    connect(AddMenuAction(file, QStringLiteral("mnuFOpen"), OpenItemCaption,
                          QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, [this] { OpenWithDialog(this); });
    file->addSeparator()->setObjectName(QStringLiteral("mnuSeparator1"));
    connect(AddMenuAction(file, QStringLiteral("mnuFExit"), ExitItemCaption), &QAction::triggered,
            this, [this] { ExitAtOnce(); });
    m_recentFiles = new RecentFileMenu(file, this);
    connect(m_recentFiles, &RecentFileMenu::chosen, this, [this](int entry) {
        OpenRecentFile(entry);
        // No document window was open when this menu was used.
        ShowToolbarRows();
    });

    QMenu* help = m_ownMenuBar->addMenu(HelpMenuCaption);
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(AddMenuAction(help, QStringLiteral("mnuAbout"), AboutItemCaption), &QAction::triggered,
            this, [this] { ShowAbout(); });
    m_menuBars->addWidget(m_ownMenuBar);
    m_menuBars->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMenuWidget(m_menuBars);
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

frmNotePad* frmMDI::createDocumentWindow() {
    const int slot = m_documents.FindFreeSlot();
    auto* window = new frmNotePad(*this, m_services, slot);
    m_windows[slot] = window;
    connect(window, &frmNotePad::closed, this,
            [this](int closedSlot) { documentClosed(closedSlot); });
    return window;
}

QMdiSubWindow* frmMDI::addDocumentWindow(frmNotePad* window) {
    QMdiSubWindow* frame = m_mdiArea->addSubWindow(window);
    const QSize area = m_mdiArea->viewport()->size();
    frame->resize(qMax(area.width() * 2 / 3, 400), qMax(area.height() * 2 / 3, 300));
    placeNewWindow(window->Tag(), frame);
    window->ApplyEditorFont();
    return frame;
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
    frmNotePad* window = createDocumentWindow();
    const QString userName =
        m_services.settings.ReadSetting(SettingsKeys::Product, QStringLiteral("UserName"));
    window->setText(SkeletonText(userName));
    m_documents.state(window->Tag()).Modified = false;
    QMdiSubWindow* frame = addDocumentWindow(window);
    frame->show();
    m_mdiArea->setActiveSubWindow(frame);
    ShowToolbarRows();
    RebuildUserTagMenus();
    return window;
}

void frmMDI::NewDocumentCommand() {
    NewDocument();
    RefreshRecentMenus();
}

void frmMDI::ShowToolbarRows() {
    // The toolbar's document buttons come back with the first document.
    m_toolbarRowsHidden = false;
}

void frmMDI::DocumentChanged(int slot) {
    if (!m_documents.isOpen(slot))
        return;
    m_documents.state(slot).Modified = true;
    updateModifiedIndicator();
}

void frmMDI::updateModifiedIndicator() {
    const frmNotePad* active = ActiveDocument();
    const bool modified = active && m_documents.state(active->Tag()).Modified;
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
    // The last document has closed: the main window's own menu lists the
    // recent files, and the document buttons wait for the next document.
    m_toolbarRowsHidden = true;
    m_updateStatus->clear();
    RefreshRecentMenus();
}

void frmMDI::RebuildUserTagMenus() {
    for (frmNotePad* window : openDocuments())
        window->markupMenus()->RebuildUserTagItems();
}

frmNotePad* frmMDI::OpenFileInWindow(const QString& path) {
    std::optional<LoadedPage> page = m_files.ReadPage(this, path);
    if (!page)
        return nullptr;
    const BusyCursor busy;
    frmNotePad* window = createDocumentWindow();
    window->setFile(DocumentFile{path, page->format});
    window->setText(page->text);
    m_documents.state(window->Tag()).Modified = false;
    QMdiSubWindow* frame = addDocumentWindow(window);
    frame->show();
    m_mdiArea->setActiveSubWindow(frame);
    RebuildUserTagMenus();
    return window;
}

void frmMDI::OpenWithDialog(QWidget* owner) {
    const QString path = m_files.OpenDialog(owner);
    if (path.isEmpty())
        return;
    OpenFileInWindow(path);
    AddRecentFile(path);
    ShowToolbarRows();
}

QString frmMDI::SaveAsDialog(QWidget* owner, const QString& proposedName) {
    return m_files.SaveAsDialog(owner, proposedName);
}

bool frmMDI::SaveDocument(frmNotePad& window, const QString& path) {
    DocumentFile file{path, window.file().format};
    if (!m_files.WritePage(&window, file, window.text()))
        return false;
    window.setFile(file);
    m_documents.state(window.Tag()).Modified = false;
    updateModifiedIndicator();
    return true;
}

void frmMDI::ToolbarSave() {
    frmNotePad* window = ActiveDocument();
    if (!window)
        return;
    QString path = window->file().path;
    if (window->isUntitled())
        path = SaveAsDialog(this, UntitledSaveAsName);
    if (!path.isEmpty() && SaveDocument(*window, path))
        AddRecentFile(path);
}

void frmMDI::OpenDroppedFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        if (!m_files.RefuseIfTooLarge(this, path, DocumentFiles::NamePath::Yes))
            break;
        OpenFileInWindow(path);
        AddRecentFile(path);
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
    OpenDroppedFiles(paths);
}

void frmMDI::AddRecentFile(const QString& path) {
    RecentFiles(m_services.settings).AddRecentFile(path);
    RefreshRecentMenus();
}

void frmMDI::RefreshRecentMenus() {
    const QStringList entries = RecentFiles(m_services.settings).entries();
    if (entries.value(0).isEmpty())
        return;
    m_recentFiles->refresh(entries);
    for (frmNotePad* window : openDocuments())
        window->recentFiles()->refresh(entries);
}

void frmMDI::OpenRecentFile(int entry) {
    const QString path = RecentFiles(m_services.settings).entries().value(entry - 1);
    if (path.isEmpty())
        return;
    // A file that has grown past the limit since it was listed is refused
    // like one chosen in the open dialog; the entry stays.
    if (m_files.RefuseIfTooLarge(this, path, DocumentFiles::NamePath::No))
        OpenFileInWindow(path);
    RefreshRecentMenus();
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

void frmMDI::AttachWindowList(QMenu* windowMenu) {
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

void frmMDI::ExitAtOnce() {
    // The main window's own Exit is only reachable with no document open:
    // nothing to ask and the placement is not stored.
    m_exiting = true;
    close();
}

void frmMDI::closeEvent(QCloseEvent* event) {
    if (m_exiting) {
        event->accept();
        return;
    }
    setAcceptDrops(false);
    const QList<frmNotePad*> windows = openDocuments();
    for (frmNotePad* window : windows) {
        if (!window->QueryUnload()) {
            // A Cancel keeps the program, and drops are welcome again.
            setAcceptDrops(true);
            event->ignore();
            return;
        }
    }
    for (frmNotePad* window : windows)
        window->closeWithoutAsking();
    storePlacement();
    m_previewFolder.reset();
    event->accept();
}
