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
#include "editing/editcommands.h"
#include "editing/editmenu.h"
#include "editing/finddialogs.h"
#include "highlight/caretline.h"
#include "japanesetext/charactercountlabel.h"
#include "markup/markupinserter.h"
#include "preferences/frmprep.h"
#include "preferences/preview.h"
#include "recovery/recoverykeeper.h"
#include "recovery/recoveryoffer.h"
#include "recovery/terminationsignals.h"
#include "toolbar/clocktext.h"
#include "toolbar/pictoolbar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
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
    , m_viewOptions(services.settings, this)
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
    setCentralWidget(central);
    buildToolbar();
    layout->addWidget(m_mdiArea, 1);
    buildStatusBar();
    buildMenus();
    m_find = std::make_unique<FindDialogs>(
        m_services, m_findState,
        [this]() -> QPlainTextEdit* {
            frmNotePad* active = ActiveDocument();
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

void frmMDI::buildToolbar() {
    m_toolbar = new picToolbar(centralWidget());
    centralWidget()->layout()->addWidget(m_toolbar);
    connect(m_toolbar, &picToolbar::commandRequested, this,
            [this](ToolbarCommand command) { runToolbarCommand(command); });
}

void frmMDI::runToolbarCommand(const ToolbarCommand& command) {
    using Kind = ToolbarCommand::Kind;
    switch (command.kind) {
    case Kind::New:
        newDocumentCommand();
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
    // The other buttons are shown only while a document is open.
    frmNotePad* active = ActiveDocument();
    if (!active)
        return;
    QPlainTextEdit* text = active->Text1();
    switch (command.kind) {
    case Kind::Save:
        active->ToolbarSave();
        break;
    case Kind::Undo:
        EditUndo(text);
        break;
    case Kind::Cut:
        EditCut(text);
        break;
    case Kind::Copy:
        EditCopy(text);
        break;
    case Kind::Paste:
        EditPaste(text);
        break;
    case Kind::Find:
        m_find->showFind();
        break;
    case Kind::Heading:
        InsertHeading(text, command.index);
        break;
    case Kind::List:
        InsertList(text, command.index);
        break;
    case Kind::Style:
        InsertStyle(text, command.index);
        break;
    case Kind::Link:
        InsertLink(text, command.index, m_services.settings);
        break;
    case Kind::Preview:
        previewInBrowser(active, command.index);
        break;
    default:
        break;
    }
}

void frmMDI::Load(const QStringList& files) {
    show();
    // Dialogs start in the user's home folder; the program's own folder is
    // not a place for pages on this platform.
    QDir::setCurrent(QDir::homePath());
    openFiles(files);
    if (!m_documents.AnyDocumentOpen())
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
    QAction* toolbarItem = menus.toolbarItem;
    QAction* highlightItem = menus.highlightItem;
    QAction* lineNumbersItem = menus.lineNumbersItem;
    connect(menus.options, &QMenu::aboutToShow, toolbarItem,
            [this, toolbarItem, highlightItem, lineNumbersItem] {
                toolbarItem->setChecked(m_toolbar->isVisibleTo(this));
                highlightItem->setChecked(m_viewOptions.highlight());
                lineNumbersItem->setChecked(m_viewOptions.lineNumbers());
            });
    connect(highlightItem, &QAction::triggered, this,
            [this](bool checked) { m_viewOptions.setHighlight(checked); });
    connect(lineNumbersItem, &QAction::triggered, this,
            [this](bool checked) { m_viewOptions.setLineNumbers(checked); });
    BindShowWideSpacesItem(menus.wideSpacesItem, m_viewOptions);
    connect(toolbarItem, &QAction::triggered, this, [this, toolbarItem](bool checked) {
        // The action has inverted its mark already.
        const ToolbarToggle toggle = ToggleToolbar(!checked);
        toolbarItem->setChecked(toggle.checked);
        m_ownMenus.toolbarItem->setChecked(toggle.mainWindowChecked);
        m_toolbar->setVisible(toggle.toolbarVisible);
    });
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
    connect(menus.preferencesItem, &QAction::triggered, this, [this] { showPreferences(); });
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
    m_encodingStatus = addStatusLabel(StatusBarPic, "EncodingStatus", QRect(6810, 30, 2400, 255));
    m_caretStatus = addStatusLabel(StatusBarPic, "CaretStatus", QRect(9255, 30, 1800, 255));
    m_countStatus = new CharacterCountLabel(StatusBarPic);
    m_countStatus->setGeometry(Twips::toPixels(QRect(11100, 30, 3300, 255)));
    centralWidget()->layout()->addWidget(StatusBarPic);
    connect(m_toolbar, &picToolbar::helpTextChanged, m_statusBarBox, &QLabel::setText);
    m_clock = new ClockTicker(m_services.clock, this);
    connect(m_clock, &ClockTicker::textChanged, m_timebarBox, &QLabel::setText);
    m_clock->start();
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
    auto* window = new frmNotePad(DocumentContext{m_services, m_fileDialogs, m_recentFiles,
                                                  m_userTags, m_viewOptions, m_recovery},
                                  slot);
    window->setWindowIcon(windowIcon());
    m_windows[slot] = window;
    connect(window, &frmNotePad::closed, this,
            [this](int closedSlot) { documentClosed(closedSlot); });
    connect(window, &frmNotePad::modifiedChanged, this, [this] { updateModifiedIndicator(); });
    connect(window, &frmNotePad::fileChanged, this, [this] { updateModifiedIndicator(); });
    connect(window, &frmNotePad::caretMoved, this, [this] { updateCaretStatus(); });
    connectProgramMenus(window->programMenus(), window, MenuBarKind::Document);
    connectDocumentCommands(window);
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

void frmMDI::connectDocumentCommands(frmNotePad* window) {
    const EditMenu* edit = window->editMenu();
    connect(edit, &EditMenu::findRequested, this, [this] { m_find->showFind(); });
    connect(edit, &EditMenu::findNextRequested, this, [this] { m_find->findNext(); });
    connect(edit, &EditMenu::replaceRequested, this, [this] { m_find->showReplace(); });
    const QPointer<frmNotePad> document(window);
    for (int browser = 1; browser <= 2; ++browser) {
        connect(window->programMenus().browseItems[browser], &QAction::triggered, this,
                [this, document, browser] { previewInBrowser(document, browser); });
    }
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
    if (!m_toolbarRowsHidden)
        return;
    m_toolbarRowsHidden = false;
    m_toolbar->setRowsHidden(false);
}

void frmMDI::updateModifiedIndicator() {
    const frmNotePad* active = ActiveDocument();
    const bool modified = active && active->isModified();
    m_updateStatus->setText(modified ? QStringLiteral("変更") : QString());
    m_encodingStatus->setText(
        active ? FormatLabel(active->file().format, active->file().mixedLineEnds) : QString());
    updateCaretStatus();
}

void frmMDI::updateCaretStatus() {
    const frmNotePad* active = ActiveDocument();
    m_caretStatus->setText(active ? LineColumnText(CaretLineColumn(active->Text1()->textCursor()))
                                  : QString());
}

void frmMDI::activeDocumentChanged() {
    showMenuBarOf(ActiveDocument());
    if (const QPointer<frmNotePad> active = ActiveDocument())
        m_countStatus->follow(active->Text1(),
                              [active] { return active ? active->file().format : TextFormat{}; });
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
    // document, and there is nothing left to search.
    m_toolbarRowsHidden = true;
    m_toolbar->setRowsHidden(true);
    m_find->closeAll();
    m_updateStatus->clear();
    m_encodingStatus->clear();
    m_caretStatus->clear();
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

void frmMDI::openFiles(const QStringList& paths) {
    const PageFiles files(m_services);
    for (const QString& path : paths) {
        if (!files.RefuseIfTooLarge(this, path, PageFiles::NamePath::Yes))
            continue;
        if (!OpenFileInWindow(path))
            continue;
        m_recentFiles.AddRecentFile(path);
        ShowToolbarRows();
    }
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
    frmNotePad* first = document(1);
    const bool firstUntouched = first && first->isUntitled() && !first->isModified();
    int restored = 0;
    OfferRecovery(m_recovery, m_services.messages, this,
                  [this, &restored](const RecoveryCopy& copy) {
                      frmNotePad* window = showNewWindow(QString(), DocumentFile{});
                      window->restore(copy);
                      ShowToolbarRows();
                      ++restored;
                      return window->recoveryKeeper();
                  });
    if (restored > 0 && firstUntouched && m_documents.isOpen(1) && document(1) == first)
        first->closeWithoutAsking();
}

void frmMDI::watchTerminationSignals() {
    auto* termination = new TerminationSignals(this);
    connect(termination, &TerminationSignals::terminationRequested, this, [this](int signal) {
        for (frmNotePad* window : openDocuments())
            window->recoveryKeeper()->writeNow();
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

void frmMDI::ShowAbout() {
    frmAbout about(this);
    about.exec();
}

void frmMDI::showPreferences() {
    frmNotePad* active = ActiveDocument();
    const EditorFont font =
        active ? EditorFontOf(active->Text1()) : StoredEditorFont(m_services.settings);
    frmPrep dialog(m_services, font, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (frmNotePad* window : openDocuments())
        window->ApplyEditorFont();
}

void frmMDI::exitAtOnce() {
    // The main window's own Exit is only reachable with no document open:
    // nothing to ask and the placement is not stored.
    m_exiting = true;
    m_recovery.clear();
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
    // The find and replace dialogs keep their placements.
    m_find->closeAll();
    storePlacement();
    m_previewFolder.reset();
    m_recovery.clear();
    event->accept();
}
