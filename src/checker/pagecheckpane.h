#pragma once

#include "checker/documentcheck.h"

#include <QDockWidget>
#include <QPointer>
class EditMenu;
class PageDocument;
class QMainWindow;
class QMdiArea;
class QPlainTextEdit;
class QTreeWidget;
class TextBoxDecorations;
class ViewOptions;

// The pane below the documents listing one document's problems (line,
// column, kind with an icon, message; Enter or a double click moves the
// caret there). Its close button turns the view option "CheckPane" off.
// Made by PageCheckControl the first time the list is shown.
class PageCheckPane : public QDockWidget {
    Q_OBJECT
public:
    PageCheckPane(QMainWindow* window, ViewOptions& options);

    QTreeWidget* list() const { return m_list; }
    // The check listed; its rows are filled at once.
    void setCheck(DocumentCheck* check);
    void fillList();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void goToRow(int row);

    ViewOptions& m_options;
    QTreeWidget* m_list = nullptr;
    QPointer<DocumentCheck> m_check;
};

// The page checker in the main window: the pane with the active document's
// problems and the marks in the text, shown while the view option
// "CheckPane" is on; and the Edit menu's "ﾍﾟｰｼﾞのﾁｪｯｸ(&K)" (which turns the
// option on), "次の問題(&X)" and "前の問題" of every document window, which
// say "問題はありません。" in the status box (statusText) when the page has
// none. While the option is off nothing of the pane is built, so a start
// without it costs no dock and no list.
//
// The main window makes one and hands it each new document window's text
// box, page, marks and Edit menu; each document's check is a decoration that
// the program switches live with the view option, and the Options menus'
// "ﾁｪｯｸ結果の表示(&E)" follow the option by themselves:
//     m_checker = new PageCheckControl(this, m_mdiArea, m_viewOptions);
//     DocumentCheck* check = m_checker->attach(textBox, page, decorations, editMenu);
//     check->setEnabled(m_viewOptions.checkPane());
class PageCheckControl : public QObject {
    Q_OBJECT
public:
    PageCheckControl(QMainWindow* window, QMdiArea* documents, ViewOptions& options);

    // The document's check (the text box's child), its marks drawn with the
    // text box's tag marks, and the Edit menu's page check commands.
    DocumentCheck* attach(QPlainTextEdit* textBox, PageDocument* page, TextBoxDecorations* marks,
                          const EditMenu* commands);

    // The pane, once it has been shown.
    PageCheckPane* pane() const { return m_pane; }
    // The active document's check, if any.
    DocumentCheck* activeCheck() const { return m_active; }

Q_SIGNALS:
    // A line for the status bar.
    void statusText(const QString& text);

private:
    PageCheckPane* showPane();
    void activeDocumentChanged();
    void followOptions();
    void fillList();
    void checkRequested(DocumentCheck* check);
    void say(bool found);

    QPointer<QMainWindow> m_window;
    QPointer<QMdiArea> m_documents;
    ViewOptions& m_options;
    QPointer<PageCheckPane> m_pane;
    QPointer<DocumentCheck> m_active;
};
