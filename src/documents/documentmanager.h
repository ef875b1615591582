#pragma once

#include "documents/documenttable.h"
#include "documents/frmnotepad.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

class DocumentDecorations;
class QMdiArea;
struct RecoveryCopy;

// Where a file to open comes from. The rules are the same for all; only
// the size message differs (the dialog and the recent list name no path),
// a drop stops at a file over the size limit, and a recent entry, listed
// already, is not added to the list again.
enum class OpenSource { Dialog, Recent, Drop, CommandLine };

// The open documents: the document table, each slot's window in the MDI
// area, and the one set of rules by which a file becomes a document.
//
// Opening a file: a file already open (by any spelling or link of its path)
// is shown, not opened twice; otherwise a file over PageFiles::SizeLimit is
// refused with the size message, and one that is not a readable regular
// text file (a FIFO, a file with NUL bytes, bytes the user declined) is
// refused with PageFiles' message. A file that opened, or was open already,
// joins the recent files; a refused one never does.
//
// Each new window takes the program's document features (`features`) before
// anything else hears of it. The main window composes it and connects each
// new window's program commands through documentCreated; a document window
// never knows either of them.
class DocumentManager : public QObject {
    Q_OBJECT
public:
    // Windows go into area; messages and dialogs are placed over mainWindow,
    // whose icon every document window takes. Without features a window is
    // the bare text box and its menus.
    DocumentManager(const DocumentContext& context, QMdiArea* area, QWidget* mainWindow,
                    DocumentDecorations* features = nullptr);
    ~DocumentManager() override;

    const DocumentTable& table() const { return m_table; }
    bool AnyDocumentOpen() const { return m_table.AnyDocumentOpen(); }
    bool isOpen(int slot) const { return m_table.isOpen(slot); }
    // The active document window, or none.
    frmNotePad* activeDocument() const;
    frmNotePad* document(int slot) const;
    // The open windows, lowest slot first.
    QList<frmNotePad*> openDocuments() const;

    // A new untitled page ("無題:n") in the lowest free slot.
    frmNotePad* NewDocument();
    // An empty window for a recovery copy to be restored into.
    frmNotePad* newRecoveryWindow();

    // The file in a document window by the rules above; none when it was
    // refused. A drop passes its files here one by one.
    frmNotePad* openFile(const QString& path, OpenSource source);
    // Opens each file in turn; a refused file does not stop the ones after
    // it, except that a drop stops at a file over the size limit. The
    // number of files shown.
    int openFiles(const QStringList& paths, OpenSource source);
    // The file shown in a window (the one that has it, or a new one), with
    // no size test and the recent files left alone; none after a message
    // when it cannot be read.
    frmNotePad* OpenFileInWindow(const QString& path);
    // The open dialog, then openFile.
    void OpenWithDialog(QWidget* owner);
    // Recent entry 1 to 4; an empty entry does nothing.
    void openRecentFile(int entry);
    // The window that has the file open, by any spelling or link of its
    // path; none when no window has it.
    frmNotePad* findOpenFile(const QString& path) const;

Q_SIGNALS:
    // A window was made, before its text is set: the time to connect it.
    void documentCreated(frmNotePad* window);
    // A window has closed and its slot is free again.
    void documentClosed(int slot);

private:
    struct Outcome {
        frmNotePad* window = nullptr;
        bool tooLarge = false;
    };
    Outcome open(const QString& path, OpenSource source);
    void activate(frmNotePad* window);
    frmNotePad* showNewWindow(const QString& text, const DocumentFile& file);
    void PlaceNewWindow(int slot, QMdiSubWindow* frame);

    const DocumentContext m_context;
    QPointer<QMdiArea> m_area;
    QPointer<QWidget> m_mainWindow;
    QPointer<DocumentDecorations> m_features;
    DocumentTable m_table;
    QMap<int, QPointer<frmNotePad>> m_windows;
};
