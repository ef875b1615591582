#pragma once

#include "common/appservices.h"
#include "documents/documentfile.h"

#include <QMenuBar>
#include <QPointer>
#include <QWidget>

class frmMDI;
class DocumentTextBox;
class QMdiSubWindow;
class QMenu;
class QPlainTextEdit;
class MarkupMenus;
class RecentFileMenu;

// A document window: one text box holding the HTML source of one page, and
// its own menu bar, which the main window shows while this window is active.
// The window's number (Tag) is its slot in the main window's document table.
class frmNotePad : public QWidget {
    Q_OBJECT
public:
    frmNotePad(frmMDI& mdi, const AppServices& services, int slot);
    ~frmNotePad() override;

    int Tag() const { return m_slot; }
    QPlainTextEdit* Text1() const;
    QMenuBar* menuBar() const { return m_menuBar; }
    RecentFileMenu* recentFiles() const { return m_recentFiles; }
    QMenu* fileMenu() const { return m_fileMenu; }
    MarkupMenus* markupMenus() const { return m_markupMenus; }

    // The file this document was opened from or saved to; empty while untitled.
    const DocumentFile& file() const { return m_file; }
    void setFile(const DocumentFile& file);
    bool isUntitled() const { return m_file.path.isEmpty(); }

    // Replaces the whole text, as when a page is created or opened.
    void setText(const QString& text);
    // The text with "\n" line ends.
    QString text() const;

    // Applies the stored editor font and colours; values not stored are kept.
    void ApplyEditorFont();

    // Asks whether to save a modified document and saves on Yes. True when
    // the window may close: not modified, No, or Yes and the save succeeded.
    bool QueryUnload();
    // Closes the window; a modified document asks first.
    void closeWindow();
    // Closes without asking (the program's close has asked already).
    void closeWithoutAsking();

    void Save();
    void SaveAs();

Q_SIGNALS:
    // The window has agreed to close and is going away.
    void closed(int slot);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildFileMenu();
    void buildWindowMenu();
    void buildHelpMenu();
    QMdiSubWindow* subWindow() const;

    frmMDI& m_mdi;
    const AppServices m_services;
    const int m_slot;
    DocumentFile m_file;
    DocumentTextBox* m_text = nullptr;
    QPointer<QMenuBar> m_menuBar;
    QMenu* m_fileMenu = nullptr;
    RecentFileMenu* m_recentFiles = nullptr;
    MarkupMenus* m_markupMenus = nullptr;
    bool m_closeWithoutAsking = false;
};
