#pragma once

#include "common/appservices.h"
#include "documents/documenttextbox.h"
#include "documents/programmenus.h"
#include "html/documentfile.h"
#include "toolbar/toolbarbuttons.h"

#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <optional>

class EditMenu;
class FileDialogs;
class MarkupMenus;
class PageDocument;
class QMdiSubWindow;
class QPlainTextEdit;
class RecentFiles;
class UserTags;
class ViewOptions;
struct RecoveryCopy;
struct SaveOutcome;

// What every document window shares with the others, owned by the program
// for the whole run.
struct DocumentContext {
    AppServices services;
    FileDialogs& fileDialogs;
    RecentFiles& recentFiles;
    UserTags& userTags;
    ViewOptions& viewOptions;
};

// A document window: one text box holding the HTML source of one page, and
// its own menu bar, which the main window shows while this window is active.
//
// The window owns its file: the path, the file's form, the modified state,
// Save, Save As and the save prompt when it closes. The path and the form
// are kept in the page document of its text box, where the features that
// read the page find them without knowing the window. It knows nothing of the
// main window: the program's commands in its menus (new, open, recent files,
// exit, the Window menu, About, options) are connected by the program
// through programMenus(), and what happens to the window is told by signals.
// What the features add to it (colours, marks, line numbers, typing aids,
// the page check, the recovery copy) is attached by the document manager from
// the program's DocumentDecorations. Its number (Tag) is its slot in the
// program's document table.
class frmNotePad : public QWidget {
    Q_OBJECT
public:
    frmNotePad(const DocumentContext& context, int slot, QWidget* parent = nullptr);
    ~frmNotePad() override;

    int Tag() const { return m_slot; }
    DocumentTextBox* Text1() const;
    QMenuBar* menuBar() const { return m_menuBar; }
    const ProgramMenus& programMenus() const { return m_programMenus; }
    EditMenu* editMenu() const { return m_editMenu; }
    MarkupMenus* markupMenus() const { return m_markupMenus; }

    // The page the text box shows; it keeps the file, which the features
    // read there.
    PageDocument* page() const { return m_page; }
    // The file this document was opened from or saved to; empty while untitled.
    const DocumentFile& file() const;
    bool isUntitled() const { return file().path.isEmpty(); }

    // Starts the document afresh with the text of a new page or of its file
    // (a null file for a new page); it is then not modified.
    void load(const QString& text, const DocumentFile& file = {});
    // Brings back a document from its recovery copy: its text, caption, file
    // and form, modified, so that Save writes the original file in its own
    // encoding.
    void restore(const RecoveryCopy& copy);
    // Replaces the whole text as an edit of the user's (undoable, modified).
    void setText(const QString& text);
    // The text with "\n" line ends.
    QString text() const;

    // True when the text differs from what was last created, opened or saved.
    // Follows the text's own undo history: input-method composition is no
    // change, and undoing back to the saved text is none either.
    bool isModified() const;

    // Applies the stored editor font and colours; values not stored are kept.
    // Follows the program's ViewOptions by itself once the window is shown.
    void ApplyEditorFont();

    // A toolbar button's command on this document: its toolbar save, edit
    // and markup commands on Text1, and, as from this window's menus, find
    // and the browser preview. New, Open and Preferences are the program's.
    void runToolbarCommand(const ToolbarCommand& command);

    // Asks whether to save a modified document and saves on Yes. True when
    // the window may close: not modified, No, or Yes and the save succeeded.
    bool QueryUnload();
    // Closes the window; a modified document asks first.
    void closeWindow();
    // Closes without asking (the program's close has asked already).
    void closeWithoutAsking();

    // Save to the document's own file (the save dialog for an untitled one).
    bool Save();
    // Save under a name chosen in the save dialog; the file joins the recent
    // files when it was written.
    bool saveAs();
    // The toolbar's save: like Save, but an untitled document proposes a name
    // and the file joins the recent files.
    bool toolbarSave();

    // Reads the document's file again in the given encoding (UTF-16 in the
    // byte order its mark gives, little-endian without one), after the save
    // prompt when the document is modified. False when nothing was read.
    bool reopenAs(TextEncoding encoding);
    // "変換して保存": writes the page in the chosen encoding now (an
    // untitled page through the save dialog). A charset the page declares is
    // rewritten to the new name, so the page keeps telling browsers the
    // truth; the rewrite and the change of encoding are one undo step, and
    // undoing it brings the old encoding back, modified. A character the
    // encoding cannot hold refuses the conversion, naming it. True when the
    // page was written; otherwise nothing changed.
    bool convertTo(EncodingChoice choice);
    // Sets the line ends the next save writes.
    void setLineEnd(LineEnd lineEnd);

Q_SIGNALS:
    // The window has agreed to close and is going away.
    void closed(int slot);
    void modifiedChanged(bool modified);
    // The file, its encoding or its line ends changed (the page's
    // fileChanged()).
    void fileChanged();
    // The caret moved to another line or column.
    void caretMoved();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    // How a save command finds its file and what follows the save.
    struct SaveRoute {
        // The save dialog for a titled document too (Save As).
        bool chooseName = false;
        // The name the dialog proposes for an untitled document.
        QString untitledProposal;
        // The file joins the recent files once written.
        bool listInRecentFiles = false;
        // "変換して保存": the encoding to write instead of the document's.
        std::optional<EncodingChoice> conversion;
    };
    static SaveRoute untitledNamed(const QString& proposal);
    // Every save: the file (own path or dialog), the page written as the save
    // decision says, the document following what was written, the recent
    // files. True when the page was written.
    bool saveWith(const SaveRoute& route);
    // Takes over what a save changed in the text and the format. A
    // conversion that changed the encoding, and a save that rewrote the
    // declaration (the UTF-8 offer taken), are one undo step with the
    // rewrite; undoing it brings the old encoding back. A UTF-8 offer taken
    // on a page that declares nothing changes no text and is no step.
    void takeOverSave(const SaveOutcome& outcome, bool converted);
    // The encoding and byte-order mark of format, the rest of the document's
    // format kept: what an undo or redo of a conversion switches.
    void switchEncoding(const TextFormat& format);
    void updateEncodingMenu();
    void goToLine();
    void setFile(const DocumentFile& file);
    QMdiSubWindow* subWindow() const;

    const DocumentContext m_context;
    const int m_slot;
    DocumentTextBox* m_text = nullptr;
    PageDocument* m_page = nullptr;
    QPointer<QMenuBar> m_menuBar;
    ProgramMenus m_programMenus;
    EditMenu* m_editMenu = nullptr;
    MarkupMenus* m_markupMenus = nullptr;
    bool m_closeWithoutAsking = false;
    // The declaration and encoding the user last answered the charset
    // question for.
    QString m_declarationAnswered;
};
