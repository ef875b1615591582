#include "documents/frmnotepad.h"

#include "common/displaywidth.h"
#include "common/menuaction.h"
#include "common/messageboxes.h"
#include "common/programtexts.h"
#include "common/textboxedit.h"
#include "documents/documenttable.h"
#include "documents/documenttextbox.h"
#include "documents/editorfont.h"
#include "documents/recentfilemenu.h"
#include "documents/skeleton.h"
#include "editing/editmenu.h"
#include "markup/markupmenus.h"
#include "objecteditor/frmstyle.h"
#include "shell/frmmdi.h"
#include "common/settingsstore.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QVBoxLayout>

frmNotePad::frmNotePad(frmMDI& mdi, const AppServices& services, int slot)
    : m_mdi(mdi)
    , m_services(services)
    , m_slot(slot) {
    setObjectName(QStringLiteral("frmNotePad"));
    setWindowTitle(UntitledCaptionPrefix + u':' + QString::number(slot));
    setWindowIcon(mdi.windowIcon());

    m_text = new DocumentTextBox(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, QGuiApplication::palette().color(QPalette::Text));
    m_text->setPalette(palette);
    QFont font(DefaultEditorFontName);
    font.setPointSizeF(DefaultEditorFontSize);
    m_text->setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);

    connect(m_text, &QPlainTextEdit::textChanged, this, [this] { m_mdi.DocumentChanged(m_slot); });

    buildMenus();
}

frmNotePad::~frmNotePad() {
    // The menu bar may be shown by the main window, and so be its child.
    delete m_menuBar.data();
}

QPlainTextEdit* frmNotePad::Text1() const {
    return m_text;
}

void frmNotePad::setFile(const DocumentFile& file) {
    m_file = file;
    setWindowTitle(FileNameCaption(file.path));
}

void frmNotePad::setText(const QString& text) {
    m_text->setPlainText(ToTextBoxLineEnds(text));
}

QString frmNotePad::text() const {
    return TextBoxText(m_text);
}

void frmNotePad::ApplyEditorFont() {
    const EditorFontSettings stored = ReadEditorFont(m_services.settings);
    QFont font = m_text->font();
    if (stored.name)
        font.setFamily(*stored.name);
    if (stored.pointSize)
        font.setPointSizeF(*stored.pointSize);
    if (stored.bold)
        font.setBold(*stored.bold);
    if (stored.italic)
        font.setItalic(*stored.italic);
    m_text->setFont(font);
    QPalette palette = m_text->palette();
    if (stored.foreColor)
        palette.setColor(QPalette::Text, *stored.foreColor);
    if (stored.backColor)
        palette.setColor(QPalette::Base, *stored.backColor);
    m_text->setPalette(palette);
}

bool frmNotePad::QueryUnload() {
    if (!m_mdi.documents().state(m_slot).Modified)
        return true;
    const QString question = u'[' + windowTitle() + QStringLiteral("]\r\n") +
                             QStringLiteral("このﾌｧｲﾙには変更があります。\r\n") +
                             QStringLiteral("保存しますか ?");
    const auto answer =
        m_services.messages.show(this, question, m_mdi.windowTitle(), MessageBoxes::Icon::Question,
                                 MessageBoxes::Buttons::YesNoCancel);
    switch (answer) {
    case MessageBoxes::Answer::No:
        return true;
    case MessageBoxes::Answer::Yes: {
        // A cancelled save dialog or a failed save keeps the window open, so
        // nothing is lost.
        QString path = m_file.path;
        if (isUntitled())
            path = m_mdi.SaveAsDialog(this, UntitledClosePromptName);
        return !path.isEmpty() && m_mdi.SaveDocument(*this, path);
    }
    default:
        return false;
    }
}

void frmNotePad::closeWindow() {
    if (QMdiSubWindow* frame = subWindow())
        frame->close();
    else
        close();
}

void frmNotePad::closeWithoutAsking() {
    m_closeWithoutAsking = true;
    closeWindow();
}

void frmNotePad::closeEvent(QCloseEvent* event) {
    if (!m_closeWithoutAsking && !QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    Q_EMIT closed(m_slot);
}

void frmNotePad::Save() {
    QString path = m_file.path;
    if (isUntitled())
        path = m_mdi.SaveAsDialog(this, QString());
    if (!path.isEmpty())
        m_mdi.SaveDocument(*this, path);
}

void frmNotePad::SaveAs() {
    const QString proposal = isUntitled() ? UntitledSaveAsName : m_file.path;
    const QString path = m_mdi.SaveAsDialog(this, proposal);
    if (path.isEmpty())
        return;
    if (m_mdi.SaveDocument(*this, path))
        m_mdi.AddRecentFile(path);
}

QMdiSubWindow* frmNotePad::subWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void frmNotePad::buildMenus() {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    m_menuBar->hide();
    buildFileMenu();
    new EditMenu(m_menuBar, m_text, m_services);
    m_markupMenus = new MarkupMenus(m_menuBar, m_text, m_services, m_mdi.userTags());
    connect(m_markupMenus, &MarkupMenus::userTagsConfirmed, this,
            [this] { m_mdi.RebuildUserTagMenus(); });
    connect(m_markupMenus, &MarkupMenus::objectEditorRequested, this, [this] {
        frmStyle dialog(m_services, m_text, this);
        dialog.exec();
    });
    buildWindowMenu();
    buildHelpMenu();
}

void frmNotePad::buildFileMenu() {
    m_fileMenu = m_menuBar->addMenu(FileMenuCaption);
    m_fileMenu->setObjectName(QStringLiteral("mnuFile"));
    connect(AddMenuAction(m_fileMenu, QStringLiteral("mnuFNew"), NewItemCaption,
                          QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, [this] { m_mdi.NewDocumentCommand(); });
    connect(AddMenuAction(m_fileMenu, QStringLiteral("mnuFOpen"), OpenItemCaption,
                          QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, [this] { m_mdi.OpenWithDialog(this); });
    connect(AddMenuAction(m_fileMenu, QStringLiteral("mnuClose"), QStringLiteral("閉じる(&C)")),
            &QAction::triggered, this, [this] { closeWindow(); });
    connect(AddMenuAction(m_fileMenu, QStringLiteral("mnuFSave"),
                          QStringLiteral("上書き保存(&S)..."), QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, [this] { Save(); });
    connect(AddMenuAction(m_fileMenu, QStringLiteral("mnuFSaveAs"),
                          QStringLiteral("名前を付けて保存(&A)...")),
            &QAction::triggered, this, [this] { SaveAs(); });
    m_fileMenu->addSeparator()->setObjectName(QStringLiteral("mnuFSep1"));
    m_fileMenu->addSeparator()->setObjectName(QStringLiteral("mnuFSep2"));
    connect(AddMenuAction(m_fileMenu, QStringLiteral("mnuFExit"), ExitItemCaption),
            &QAction::triggered, this, [this] { m_mdi.close(); });
    m_recentFiles = new RecentFileMenu(m_fileMenu, this);
    connect(m_recentFiles, &RecentFileMenu::chosen, this,
            [this](int entry) { m_mdi.OpenRecentFile(entry); });
}

void frmNotePad::buildWindowMenu() {
    QMenu* menu = m_menuBar->addMenu(QStringLiteral("ｳｨﾝﾄﾞｳ(&W)"));
    menu->setObjectName(QStringLiteral("mnuWindow"));
    connect(AddMenuAction(menu, QStringLiteral("mnuWCascade"), QStringLiteral("重ねて表示(&C)")),
            &QAction::triggered, this, [this] { m_mdi.CascadeWindows(); });
    connect(AddMenuAction(menu, QStringLiteral("mnuWTile"), QStringLiteral("並べて表示(&T)")),
            &QAction::triggered, this, [this] { m_mdi.TileWindowsHorizontally(); });
    connect(AddMenuAction(menu, QStringLiteral("mnuWArrange"), QStringLiteral("ｱｲｺﾝの整列(&A)")),
            &QAction::triggered, this, [this] { m_mdi.ArrangeIcons(); });
    m_mdi.AttachWindowList(menu);
}

void frmNotePad::buildHelpMenu() {
    QMenu* menu = m_menuBar->addMenu(HelpMenuCaption);
    menu->setObjectName(QStringLiteral("mnuHelp"));
    connect(AddMenuAction(menu, QStringLiteral("mnuAbout"), AboutItemCaption), &QAction::triggered,
            this, [this] { m_mdi.ShowAbout(); });
}
