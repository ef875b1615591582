#include "documents/frmnotepad.h"

#include "common/charsetdeclaration.h"
#include "common/displaywidth.h"
#include "common/editorfont.h"
#include "common/menuaction.h"
#include "common/messageboxes.h"
#include "common/programtexts.h"
#include "common/textboxedit.h"
#include "documents/documenttextbox.h"
#include "documents/filedialogs.h"
#include "documents/pagefiles.h"
#include "documents/recentfiles.h"
#include "documents/skeleton.h"
#include "editing/editmenu.h"
#include "highlight/caretline.h"
#include "highlight/textboxdecorations.h"
#include "japanesetext/conversionmenu.h"
#include "markup/markupmenus.h"
#include "objecteditor/frmstyle.h"
#include "recovery/recoverycopy.h"
#include "recovery/recoverykeeper.h"
#include "recovery/recoverystore.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMdiSubWindow>
#include <QMenu>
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
    // Before any text and before the change signals are connected: the
    // decorations give the text box its own document.
    m_decorations = new TextBoxDecorations(m_text, *m_text, m_context.viewOptions);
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
    connect(m_text, &QPlainTextEdit::cursorPositionChanged, this, &frmNotePad::caretMoved);

    buildMenus();

    // The copy goes with a normal close (saved, or "いいえ"); a crash or a
    // termination signal leaves it for the next start.
    m_keeper = new RecoveryKeeper(
        m_context.recovery, m_context.recovery.newId(), m_text->document(),
        [this] {
            return RecoveryCopy{windowTitle(), m_file.path, m_file.format, {}};
        },
        this);
    connect(this, &frmNotePad::closed, m_keeper, &RecoveryKeeper::discard);
}

void frmNotePad::restore(const RecoveryCopy& copy) {
    load(copy.text, DocumentFile{copy.path, copy.format, {}, false});
    if (copy.path.isEmpty() && !copy.caption.isEmpty())
        setWindowTitle(copy.caption);
    m_text->document()->setModified(true);
}

void frmNotePad::goToLine() {
    const int lines = m_text->document()->blockCount();
    bool accepted = false;
    const QString typed = QInputDialog::getText(this, QStringLiteral("指定行へ移動"),
                                                QStringLiteral("行番号 (1 - %1):").arg(lines),
                                                QLineEdit::Normal, QString(), &accepted);
    if (!accepted)
        return;
    const std::optional<int> line = ParseLineNumber(typed, lines);
    if (!line) {
        m_context.services.messages.show(this, QStringLiteral("行番号を数字で入力してください。"),
                                         QStringLiteral("指定行へ移動"),
                                         MessageBoxes::Icon::Exclamation,
                                         MessageBoxes::Buttons::Ok);
        return;
    }
    QTextCursor cursor = m_text->textCursor();
    cursor.setPosition(LineStartPosition(*m_text->document(), *line));
    m_text->setTextCursor(cursor);
    m_text->setFocus();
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
    if (!file.path.isEmpty())
        setWindowTitle(FileNameCaption(file.path));
    Q_EMIT fileChanged();
}

void frmNotePad::load(const QString& text, const DocumentFile& file) {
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
    // The markup colours follow the new background by themselves.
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
    if (!declarationAgrees(target.format) ||
        !PageFiles(m_context.services).WritePage(this, target, text()))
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

bool frmNotePad::declarationAgrees(const TextFormat& format) {
    // A byte order mark outweighs any declaration in a browser.
    if (format.bom)
        return true;
    const CharsetDeclaration declaration = FindCharsetDeclaration(text());
    if (!declaration.found() || declaration.encoding == format.encoding)
        return true;
    const QString question =
        QStringLiteral("このﾍﾟｰｼﾞは charset=%1 と宣言していますが、%2 で保存されます。"
                       "\r\nこのまま保存しますか ?")
            .arg(declaration.name, EncodingName(format.encoding));
    // Asked once for each declaration and encoding, whatever the answer.
    const QString answered = declaration.name.toLower() + u'|' + EncodingName(format.encoding);
    if (m_declarationAnswered == answered)
        return true;
    m_declarationAnswered = answered;
    return m_context.services.messages.show(
               this, question, ProgramTitle, MessageBoxes::Icon::Exclamation,
               MessageBoxes::Buttons::YesNo) == MessageBoxes::Answer::Yes;
}

bool frmNotePad::reopenAs(TextEncoding encoding) {
    if (isUntitled() || !QueryUnload())
        return false;
    std::optional<LoadedPage> page =
        PageFiles(m_context.services).ReadPageAs(this, m_file.path, encoding);
    if (!page)
        return false;
    load(page->text, page->file);
    return true;
}

bool frmNotePad::convertTo(EncodingChoice choice) {
    TextFormat format = m_file.format;
    if (format.encoding != choice.encoding)
        format.fileCodes.reset(); // the codes the file chose belong to its encoding
    format.encoding = choice.encoding;
    format.bom = choice.bom;

    QString converted = text();
    const CharsetDeclaration declaration = FindCharsetDeclaration(converted);
    const QString newName = EncodingName(choice.encoding);
    const bool rewrite = declaration.found() && declaration.name != newName;
    if (rewrite)
        converted.replace(declaration.position, declaration.length, newName);
    const EncodedText encoded = EncodeText(converted, format);
    if (!encoded.ok()) {
        const uint point = encoded.unencodable.toUcs4().value(0);
        m_context.services.messages.show(
            this,
            QStringLiteral("「%1」(U+%2) は %3 で保存できない文字です。")
                .arg(encoded.unencodable,
                     QString::number(point, 16).toUpper().rightJustified(4, u'0'), newName),
            ProgramTitle, MessageBoxes::Icon::Exclamation, MessageBoxes::Buttons::Ok);
        return false;
    }
    if (rewrite) {
        QTextCursor cursor(m_text->document());
        cursor.setPosition(int(declaration.position));
        cursor.setPosition(int(declaration.position + declaration.length), QTextCursor::KeepAnchor);
        cursor.insertText(newName);
    }
    DocumentFile file = m_file;
    file.format = format;
    setFile(file);
    // What the next save writes has changed.
    m_text->document()->setModified(true);
    return true;
}

void frmNotePad::setLineEnd(LineEnd lineEnd) {
    DocumentFile file = m_file;
    file.format.lineEnd = lineEnd;
    file.mixedLineEnds = false;
    setFile(file);
    m_text->document()->setModified(true);
}

void frmNotePad::updateEncodingMenu() {
    for (const auto& [item, encoding] : m_programMenus.reopenItems)
        item->setEnabled(!isUntitled());
    for (const auto& [item, choice] : m_programMenus.convertItems)
        item->setChecked(choice.encoding == m_file.format.encoding &&
                         choice.bom == m_file.format.bom);
    for (const auto& [item, lineEnd] : m_programMenus.lineEndItems)
        item->setChecked(!m_file.mixedLineEnds && lineEnd == m_file.format.lineEnd);
}

QMdiSubWindow* frmNotePad::subWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void frmNotePad::buildMenus() {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    m_menuBar->hide();
    m_editMenu = new EditMenu(m_menuBar, m_text, m_context.services);
    m_editMenu->conversionMenu()->setEncodingSource([this] { return m_file.format.encoding; });
    QMenu* edit = m_editMenu->menu();
    edit->addSeparator()->setObjectName(QStringLiteral("mnuESep3"));
    connect(AddMenuAction(edit, QStringLiteral("mnuEJumpTag"),
                          QStringLiteral("対応するタグへ移動(&J)"),
                          QKeySequence(Qt::CTRL | Qt::Key_J)),
            &QAction::triggered, m_decorations, &TextBoxDecorations::jumpToMatchingTag);
    connect(AddMenuAction(edit, QStringLiteral("mnuEGoToLine"),
                          QStringLiteral("指定行へ移動(&G)..."),
                          QKeySequence(Qt::CTRL | Qt::Key_G)),
            &QAction::triggered, this, &frmNotePad::goToLine);
    m_markupMenus = new MarkupMenus(m_menuBar, m_text, m_context.services, m_context.userTags);
    connect(m_markupMenus, &MarkupMenus::objectEditorRequested, this, [this] {
        frmStyle dialog(m_context.services, m_text, this);
        dialog.exec();
    });
    m_programMenus = BuildProgramMenus(m_menuBar, m_context.recentFiles, MenuBarKind::Document);
    connect(m_programMenus.closeItem, &QAction::triggered, this, [this] { closeWindow(); });
    connect(m_programMenus.saveItem, &QAction::triggered, this, [this] { Save(); });
    connect(m_programMenus.saveAsItem, &QAction::triggered, this, [this] { SaveAs(); });
    connect(m_programMenus.encodingMenu, &QMenu::aboutToShow, this,
            &frmNotePad::updateEncodingMenu);
    for (const auto& [item, encoding] : m_programMenus.reopenItems)
        connect(item, &QAction::triggered, this,
                [this, encoding = encoding] { reopenAs(encoding); });
    for (const auto& [item, choice] : m_programMenus.convertItems)
        connect(item, &QAction::triggered, this, [this, choice = choice] {
            convertTo(choice);
            updateEncodingMenu();
        });
    for (const auto& [item, lineEnd] : m_programMenus.lineEndItems)
        connect(item, &QAction::triggered, this, [this, lineEnd = lineEnd] {
            setLineEnd(lineEnd);
            updateEncodingMenu();
        });
    updateEncodingMenu();
}
