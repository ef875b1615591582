/*
 * Builds a document window around a DocumentTextBox whose PageDocument holds the file's path and
 * format; the window reads and changes its file only through that page and passes the page's
 * fileChanged on. Loading sets the text before the file and then clears the modified flag. Every
 * save command builds a SaveRoute and goes through saveWith, which picks the path and hands a
 * SaveRequest to PageFiles. After a successful write, takeOverSave joins any declaration rewrite
 * and encoding switch into one undo step. Closing runs the save prompt unless closeWithoutAsking
 * set the flag, then emits closed with the slot.
 */
#include "documents/frmnotepad.h"

#include "common/editorfont.h"
#include "common/menuaction.h"
#include "common/messageboxes.h"
#include "common/programtexts.h"
#include "common/textboxedit.h"
#include "documents/documenttextbox.h"
#include "documents/filedialogs.h"
#include "documents/recentfiles.h"
#include "editing/editcommands.h"
#include "editing/editmenu.h"
#include "encoding/displaywidth.h"
#include "highlight/caretline.h"
#include "highlight/textboxdecorations.h"
#include "highlight/viewoptions.h"
#include "html/pagedocument.h"
#include "html/pagewindow.h"
#include "japanesetext/conversionmenu.h"
#include "markup/markupinserter.h"
#include "markup/markupmenus.h"
#include "objecteditor/frmstyle.h"
#include "pagefiles/pagefiles.h"
#include "pagefiles/skeleton.h"
#include "recovery/recoverycopy.h"

#include <QAbstractUndoItem>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <functional>

frmNotePad::frmNotePad(const DocumentContext& context, int slot, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_slot(slot) {
    setObjectName(QStringLiteral("frmNotePad"));
    // For example, slot 3 gives the prefix followed by ":3"; setFile replaces this caption once
    // the document has a path.
    setWindowTitle(UntitledCaptionPrefix + u':' + QString::number(slot));

    m_text = new DocumentTextBox(this);
    m_text->setObjectName(TextBoxName);
    // The page keeps the file: the features that read the page find it there.
    m_page = PageDocument::of(m_text->document());
    // The window's fileChanged only relays the page's, so setFile needs no emit of its own.
    connect(m_page, &PageDocument::fileChanged, this, &frmNotePad::fileChanged);
    // With wrapping off, each block stays on one screen row; both scroll bars stay visible
    // whatever the text's length.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::Base, Qt::white);
    // The base is fixed to white while the text colour comes from the application palette;
    // ApplyEditorFont may override both.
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
    // Font changes in ViewOptions reach the window through this connection; the constructor does
    // not call ApplyEditorFont, so the defaults above stay until something does.
    connect(&m_context.viewOptions, &ViewOptions::editorFontChanged, this,
            &frmNotePad::ApplyEditorFont);

    // Menus come last because buildMenus uses m_text and reads the page through file().
    buildMenus();
}

void frmNotePad::restore(const RecoveryCopy& copy) {
    // The stamp is left empty, so nothing earlier seen of the file on disk carries over into the
    // restored document.
    load(copy.text, DocumentFile{copy.path, copy.format, {}, false});
    // A recovered untitled document keeps its old caption instead of this window's; a titled one
    // already took its file name inside load.
    if (copy.path.isEmpty() && !copy.caption.isEmpty())
        setWindowTitle(copy.caption);
    // Set after load, which cleared the flag: the recovered text is unsaved, so a close will ask.
    m_text->document()->setModified(true);
}

void frmNotePad::goToLine() {
    // With no wrapping, the block count is the line count; it is shown as the upper bound and
    // passed to the check.
    const int lines = m_text->document()->blockCount();
    bool accepted = false;
    const QString typed = QInputDialog::getText(this, QStringLiteral("指定行へ移動"),
                                                QStringLiteral("行番号 (1 - %1):").arg(lines),
                                                QLineEdit::Normal, QString(), &accepted);
    if (!accepted)
        return;
    const std::optional<int> line = parseLineNumber(typed, lines);
    // Anything parseLineNumber rejects shows the message and leaves the caret where it was.
    if (!line) {
        m_context.services.messages.show(this, QStringLiteral("行番号を数字で入力してください。"),
                                         QStringLiteral("指定行へ移動"),
                                         MessageBoxes::Icon::Exclamation,
                                         MessageBoxes::Buttons::Ok);
        return;
    }
    QTextCursor cursor = m_text->textCursor();
    // The caret goes to the line's start with no selection, and focus returns to the text so
    // typing continues there.
    cursor.setPosition(lineStartPosition(*m_text->document(), *line));
    m_text->setTextCursor(cursor);
    m_text->setFocus();
}

frmNotePad::~frmNotePad() {
    // The menu bar may be shown by the main window, and so be its child.
    delete m_menuBar.data();
}

DocumentTextBox* frmNotePad::Text1() const {
    return m_text;
}

const DocumentFile& frmNotePad::file() const {
    return m_page->file();
}

void frmNotePad::setFile(const DocumentFile& file) {
    // An untitled file keeps the caption it has, whether the slot caption or a recovered one.
    if (!file.path.isEmpty())
        setWindowTitle(FileNameCaption(file.path));
    // fileChanged() follows the page's.
    m_page->setFile(file);
}

void frmNotePad::load(const QString& text, const DocumentFile& file) {
    // The text first: whoever follows the file then finds the new text
    // waiting to be read, and reads text and file together once.
    m_text->setPlainText(toTextBoxLineEnds(text));
    setFile(file);
    // Cleared last, after both text and file, so the loaded text is the clean state.
    m_text->document()->setModified(false);
}

void frmNotePad::setText(const QString& text) {
    // A cursor edit instead of setPlainText keeps the replacement in the undo history and marks
    // the document modified.
    QTextCursor cursor(m_text->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(toTextBoxLineEnds(text));
}

QString frmNotePad::text() const {
    // Read from the page rather than the widget.
    return m_page->text();
}

bool frmNotePad::isModified() const {
    return m_text->document()->isModified();
}

void frmNotePad::ApplyEditorFont() {
    const EditorFontSettings stored = m_context.viewOptions.editorFont();
    QFont font = m_text->font();
    // Each stored setting is optional, and only the ones present override; for example, a stored
    // size with no name keeps the current family.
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

void frmNotePad::runToolbarCommand(const ToolbarCommand& command) {
    using Kind = ToolbarCommand::Kind;
    // Each kind calls the same edit or markup helper on m_text that the menus use; command.index
    // picks the entry within the heading, list, style or link set.
    switch (command.kind) {
    case Kind::Save:
        toolbarSave();
        break;
    case Kind::Undo:
        EditUndo(m_text);
        break;
    case Kind::Cut:
        EditCut(m_text);
        break;
    case Kind::Copy:
        EditCopy(m_text);
        break;
    case Kind::Paste:
        EditPaste(m_text);
        break;
    case Kind::Find:
        // The same request as the Edit menu's: the program owns the dialog.
        Q_EMIT m_editMenu->findRequested();
        break;
    case Kind::Heading:
        InsertHeading(m_text, command.index);
        break;
    case Kind::List:
        InsertList(m_text, command.index);
        break;
    case Kind::Style:
        InsertStyle(m_text, command.index);
        break;
    case Kind::Link:
        InsertLink(m_text, command.index, m_context.services.settings);
        break;
    case Kind::Preview:
        // As from this window's "ﾌﾞﾗｳｻﾞ 1" or "ﾌﾞﾗｳｻﾞ 2".
        if (command.index == 1 || command.index == 2)
            m_programMenus.browseItems[size_t(command.index)]->trigger();
        break;
    case Kind::New:
    case Kind::Open:
    case Kind::Preferences:
        break;
    }
}

bool frmNotePad::QueryUnload() {
    // A document with no changes closes without a question.
    if (!isModified())
        return true;
    // A caption C gives "[C]" as the first line, followed by the two-line question; \r\n separates
    // the lines.
    const QString question = u'[' + windowTitle() + QStringLiteral("]\r\n") +
                             QStringLiteral("このﾌｧｲﾙには変更があります。\r\n") +
                             QStringLiteral("保存しますか ?");
    const auto answer =
        m_context.services.messages.show(this, question, ProgramTitle, MessageBoxes::Icon::Question,
                                         MessageBoxes::Buttons::YesNoCancel);
    switch (answer) {
    case MessageBoxes::Answer::No:
        return true;
    case MessageBoxes::Answer::Yes:
        // A cancelled save dialog or a failed save keeps the window open, so
        // nothing is lost.
        return saveWith(untitledNamed(UntitledClosePromptName));
    // Cancel, or any other answer, keeps the window open.
    default:
        return false;
    }
}

void frmNotePad::closeWindow() {
    // Closing the frame passes the close on to this widget, so the prompt in closeEvent runs in
    // both cases.
    if (QMdiSubWindow* frame = subWindow())
        frame->close();
    else
        close();
}

void frmNotePad::closeWithoutAsking() {
    // The flag is never reset, so every later close of this window skips the prompt as well.
    m_closeWithoutAsking = true;
    closeWindow();
}

void frmNotePad::closeEvent(QCloseEvent* event) {
    if (!m_closeWithoutAsking && !QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    // Emitted only after the close is accepted; a refused close sends nothing.
    Q_EMIT closed(m_slot);
}

namespace {

// An undo step's part that is no text: what it does is handed in.
class UndoHook final : public QAbstractUndoItem {
public:
    // Both callbacks must hold a callable, because undo and redo call them without any check.
    UndoHook(std::function<void()> onUndo, std::function<void()> onRedo)
        : m_undo(std::move(onUndo))
        , m_redo(std::move(onRedo)) {}
    void undo() override { m_undo(); }
    void redo() override { m_redo(); }

private:
    std::function<void()> m_undo;
    std::function<void()> m_redo;
};

} // namespace

// Only the proposed name is set; chooseName, recent files and conversion keep their defaults.
frmNotePad::SaveRoute frmNotePad::untitledNamed(const QString& proposal) {
    SaveRoute route;
    route.untitledProposal = proposal;
    return route;
}

bool frmNotePad::saveWith(const SaveRoute& route) {
    // Starts from the document's own path; the dialog replaces it for an untitled document or a
    // Save As, and an empty dialog result means cancel, with nothing written.
    QString path = file().path;
    if (isUntitled() || route.chooseName) {
        // An untitled document is offered the route's proposal, and a titled one its current path.
        path = m_context.fileDialogs.SaveAsDialog(this, isUntitled() ? route.untitledProposal
                                                                     : file().path);
        if (path.isEmpty())
            return false;
    }
    // The last charset answer goes with the request, so a declaration already answered is not
    // asked about again.
    SaveRequest request{SavePurpose::Save, text(), file(), {}, m_declarationAnswered};
    if (path != file().path) {
        // Another file: what was seen of the old one says nothing about it.
        request.file.path = path;
        request.file.stamp = {};
    }
    // A conversion changes only the encoding and BOM in the request; the document's own file
    // follows in takeOverSave after a successful write.
    if (route.conversion) {
        request.purpose = SavePurpose::Convert;
        request.file.format =
            withEncoding(request.file.format, route.conversion->encoding, route.conversion->bom);
    }
    const SaveOutcome outcome = PageFiles(m_context.services).savePage(this, request);
    // Stored before checking whether the write succeeded, so the answer survives a failed save.
    if (!outcome.declarationAsked.isEmpty())
        m_declarationAnswered = outcome.declarationAsked;
    if (!outcome.written)
        return false;
    takeOverSave(outcome, route.conversion.has_value());
    // Save leaves the recent files alone, while saveAs and toolbarSave add to them.
    if (route.listInRecentFiles)
        m_context.recentFiles.AddRecentFile(path);
    return true;
}

void frmNotePad::takeOverSave(const SaveOutcome& outcome, bool converted) {
    const TextFormat before = file().format;
    const TextFormat after = outcome.file.format;
    // Only encoding and BOM are compared; for example, UTF-8 without a BOM to UTF-8 with one
    // counts as a change.
    const bool encodingChanged = before.encoding != after.encoding || before.bom != after.bom;
    // A plain save that rewrote nothing, or a conversion to the same encoding, leaves the undo
    // history untouched.
    if (outcome.rewrite || (converted && encodingChanged)) {
        QTextDocument* document = m_text->document();
        QTextCursor cursor(document);
        // One edit block, so the declaration rewrite and the encoding hook are undone and redone
        // together.
        cursor.beginEditBlock();
        if (const std::optional<DeclarationRewrite>& rewrite = outcome.rewrite) {
            // Selects the declaration's old name by position and length, then types the new name
            // over it.
            cursor.setPosition(int(rewrite->position));
            cursor.setPosition(int(rewrite->position + rewrite->length), QTextCursor::KeepAnchor);
            cursor.insertText(rewrite->name);
        }
        // The text undo cannot carry the encoding: this part of the same
        // step switches it back and forth. The document may outlive the
        // window in its undo stack.
        const QPointer<frmNotePad> self(this);
        // The document takes the item; its undo switches back to the old encoding and its redo to
        // the new one, each through switchEncoding and so through fileChanged.
        document->appendUndoItem(new UndoHook(
            [self, before] {
                if (self)
                    self->switchEncoding(before);
            },
            [self, after] {
                if (self)
                    self->switchEncoding(after);
            }));
        cursor.endEditBlock();
    }
    // Set after the edit block, so the document takes on the file and format that were written.
    setFile(outcome.file);
    // The saved text is the clean state: an undo from here is a change again.
    m_text->document()->setModified(false);
}

void frmNotePad::switchEncoding(const TextFormat& format) {
    // Only encoding, BOM and fileCodes are copied; path, line ends and stamp stay as the document
    // has them now.
    DocumentFile switched = file();
    switched.format.encoding = format.encoding;
    switched.format.bom = format.bom;
    switched.format.fileCodes = format.fileCodes;
    setFile(switched);
}

bool frmNotePad::Save() {
    // Default route: a dialog only when untitled, no proposal and no recent-file entry.
    return saveWith(SaveRoute());
}

bool frmNotePad::saveAs() {
    SaveRoute route = untitledNamed(UntitledSaveAsName);
    // Forces the dialog even for a document that already has a path.
    route.chooseName = true;
    route.listInRecentFiles = true;
    return saveWith(route);
}

bool frmNotePad::toolbarSave() {
    SaveRoute route = untitledNamed(UntitledSaveAsName);
    route.listInRecentFiles = true;
    return saveWith(route);
}

bool frmNotePad::reopenAs(TextEncoding encoding) {
    // An untitled document has nothing to read again; a cancel or a failed save at the prompt
    // leaves the document as it is.
    if (isUntitled() || !QueryUnload())
        return false;
    std::optional<LoadedPage> page =
        PageFiles(m_context.services).readPageAs(this, file().path, encoding);
    // Nothing was read, so the text and file stay as they were.
    if (!page)
        return false;
    load(page->text, page->file);
    return true;
}

bool frmNotePad::convertTo(EncodingChoice choice) {
    SaveRoute route;
    // Otherwise a plain Save route: a titled document is written to its own path without the
    // dialog.
    route.conversion = choice;
    return saveWith(route);
}

void frmNotePad::setLineEnd(LineEnd lineEnd) {
    DocumentFile changed = file();
    changed.format.lineEnd = lineEnd;
    // Choosing a line end settles any mixture, so the line-end mark shows again.
    changed.mixedLineEnds = false;
    setFile(changed);
    // No text changed, so the flag is set by hand for the prompt and Save to see the pending
    // change.
    m_text->document()->setModified(true);
}

void frmNotePad::updateEncodingMenu() {
    // The reopen items need a path; a conversion mark needs both encoding and BOM to match, and no
    // line-end item is marked while the file mixes line ends.
    for (const auto& [item, encoding] : m_programMenus.reopenItems)
        item->setEnabled(!isUntitled());
    for (const auto& [item, choice] : m_programMenus.convertItems)
        item->setChecked(choice.encoding == file().format.encoding &&
                         choice.bom == file().format.bom);
    for (const auto& [item, lineEnd] : m_programMenus.lineEndItems)
        item->setChecked(!file().mixedLineEnds && lineEnd == file().format.lineEnd);
}

QMdiSubWindow* frmNotePad::subWindow() const {
    // Null when the window is not inside an MDI frame.
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void frmNotePad::buildMenus() {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    // Kept hidden; it is only displayed when shown by the main window.
    m_menuBar->hide();
    m_editMenu = new EditMenu(m_menuBar, m_text, m_context.services);
    // The encoding is read through file() each time the menu asks, not captured once.
    m_editMenu->conversionMenu()->setEncodingSource([this] { return file().format.encoding; });
    QMenu* edit = m_editMenu->menu();
    edit->addSeparator()->setObjectName(QStringLiteral("mnuESep3"));
    connect(addMenuAction(edit, QStringLiteral("mnuEJumpTag"),
                          QStringLiteral("対応するタグへ移動(&J)"),
                          QKeySequence(Qt::CTRL | Qt::Key_J)),
            &QAction::triggered, m_text, [this] {
                // The tag marks are attached with the window's features.
                if (TextBoxDecorations* marks = TextBoxDecorations::of(m_text))
                    marks->jumpToMatchingTag();
            });
    connect(addMenuAction(edit, QStringLiteral("mnuEGoToLine"),
                          QStringLiteral("指定行へ移動(&G)..."),
                          QKeySequence(Qt::CTRL | Qt::Key_G)),
            &QAction::triggered, this, &frmNotePad::goToLine);
    m_markupMenus = new MarkupMenus(m_menuBar, m_text, m_context.services, m_context.userTags);
    connect(m_markupMenus, &MarkupMenus::objectEditorRequested, this, [this] {
        // A modal dialog built on the stack for each request; it gets the current path, which is
        // empty while untitled.
        frmStyle dialog(m_context.services, m_text, this);
        dialog.setPageFile(file().path);
        dialog.exec();
    });
    // The program menus for a document window; the program connects the program-level items
    // itself.
    m_programMenus = buildProgramMenus(m_menuBar, m_context.recentFiles, m_context.viewOptions,
                                       MenuBarKind::Document);
    connect(m_programMenus.closeItem, &QAction::triggered, this, [this] { closeWindow(); });
    // The bool results are dropped here.
    connect(m_programMenus.saveItem, &QAction::triggered, this, [this] { Save(); });
    connect(m_programMenus.saveAsItem, &QAction::triggered, this, [this] { saveAs(); });
    // The reopen items need a file, the marks show its form: all follow the
    // file, whether or not the menu is ever opened.
    connect(this, &frmNotePad::fileChanged, this, &frmNotePad::updateEncodingMenu);
    for (const auto& [item, encoding] : m_programMenus.reopenItems)
        connect(item, &QAction::triggered, this,
                [this, encoding = encoding] { reopenAs(encoding); });
    for (const auto& [item, choice] : m_programMenus.convertItems)
        connect(item, &QAction::triggered, this, [this, choice = choice] {
            convertTo(choice);
            // A refused conversion leaves the mark where it was, not on the
            // item the click checked.
            updateEncodingMenu();
        });
    for (const auto& [item, lineEnd] : m_programMenus.lineEndItems)
        connect(item, &QAction::triggered, this,
                [this, lineEnd = lineEnd] { setLineEnd(lineEnd); });
    // Sets the first marks for this window's file, because nothing has emitted fileChanged yet.
    updateEncodingMenu();
}
