#include "documents/frmnotepad.h"

#include "common/displaywidth.h"
#include "common/messageboxes.h"
#include "common/programtexts.h"
#include "common/textboxedit.h"
#include "documents/documenttextbox.h"
#include "documents/editorfont.h"
#include "documents/filedialogs.h"
#include "documents/pagefiles.h"
#include "documents/recentfiles.h"
#include "documents/skeleton.h"
#include "editing/editmenu.h"
#include "markup/markupmenus.h"
#include "objecteditor/frmstyle.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

frmNotePad::frmNotePad(const DocumentContext& context, int slot, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_slot(slot) {
    setObjectName(QStringLiteral("frmNotePad"));
    setWindowTitle(UntitledCaptionPrefix + u':' + QString::number(slot));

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

    // The document's own modified flag follows real edits and their undo:
    // an input method's composing text is no edit.
    connect(m_text->document(), &QTextDocument::modificationChanged, this,
            &frmNotePad::modifiedChanged);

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

void frmNotePad::load(const QString& text, const DocumentFile& file) {
    if (!file.path.isEmpty())
        setFile(file);
    m_text->setPlainText(ToTextBoxLineEnds(text));
    m_text->document()->setModified(false);
}

void frmNotePad::setText(const QString& text) {
    QTextCursor cursor(m_text->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(ToTextBoxLineEnds(text));
}

QString frmNotePad::text() const {
    return TextBoxText(m_text);
}

bool frmNotePad::isModified() const {
    return m_text->document()->isModified();
}

void frmNotePad::ApplyEditorFont() {
    const EditorFontSettings stored = ReadEditorFont(m_context.services.settings);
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
    if (!isModified())
        return true;
    const QString question = u'[' + windowTitle() + QStringLiteral("]\r\n") +
                             QStringLiteral("このﾌｧｲﾙには変更があります。\r\n") +
                             QStringLiteral("保存しますか ?");
    const auto answer =
        m_context.services.messages.show(this, question, ProgramTitle, MessageBoxes::Icon::Question,
                                         MessageBoxes::Buttons::YesNoCancel);
    switch (answer) {
    case MessageBoxes::Answer::No:
        return true;
    case MessageBoxes::Answer::Yes: {
        // A cancelled save dialog or a failed save keeps the window open, so
        // nothing is lost.
        QString path = m_file.path;
        if (isUntitled())
            path = m_context.fileDialogs.SaveAsDialog(this, UntitledClosePromptName);
        return !path.isEmpty() && saveTo(path);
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

bool frmNotePad::saveTo(const QString& path) {
    DocumentFile target = m_file;
    if (path != m_file.path) {
        // Another file: what was seen of the old one says nothing about it.
        target.path = path;
        target.stamp = {};
    }
    if (!PageFiles(m_context.services).WritePage(this, target, text()))
        return false;
    setFile(target);
    m_text->document()->setModified(false);
    return true;
}

bool frmNotePad::Save() {
    QString path = m_file.path;
    if (isUntitled())
        path = m_context.fileDialogs.SaveAsDialog(this, QString());
    return !path.isEmpty() && saveTo(path);
}

bool frmNotePad::SaveAs() {
    const QString proposal = isUntitled() ? UntitledSaveAsName : m_file.path;
    const QString path = m_context.fileDialogs.SaveAsDialog(this, proposal);
    if (path.isEmpty() || !saveTo(path))
        return false;
    m_context.recentFiles.AddRecentFile(path);
    return true;
}

bool frmNotePad::ToolbarSave() {
    QString path = m_file.path;
    if (isUntitled())
        path = m_context.fileDialogs.SaveAsDialog(this, UntitledSaveAsName);
    if (path.isEmpty() || !saveTo(path))
        return false;
    m_context.recentFiles.AddRecentFile(path);
    return true;
}

QMdiSubWindow* frmNotePad::subWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void frmNotePad::buildMenus() {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    m_menuBar->hide();
    m_editMenu = new EditMenu(m_menuBar, m_text, m_context.services);
    m_markupMenus = new MarkupMenus(m_menuBar, m_text, m_context.services, m_context.userTags);
    connect(m_markupMenus, &MarkupMenus::objectEditorRequested, this, [this] {
        frmStyle dialog(m_context.services, m_text, this);
        dialog.exec();
    });
    m_programMenus = BuildProgramMenus(m_menuBar, m_context.recentFiles, MenuBarKind::Document);
    connect(m_programMenus.closeItem, &QAction::triggered, this, [this] { closeWindow(); });
    connect(m_programMenus.saveItem, &QAction::triggered, this, [this] { Save(); });
    connect(m_programMenus.saveAsItem, &QAction::triggered, this, [this] { SaveAs(); });
}
