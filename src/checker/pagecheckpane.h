#pragma once

#include "checker/documentcheck.h"

#include <QDockWidget>
#include <QPointer>
class QAction;
class QMainWindow;
class QMdiArea;
class QTreeWidget;
class ViewOptions;
class frmNotePad;

// The page checker in the main window: a pane below the documents listing
// the active document's problems (line, column, kind with an icon, message;
// Enter or a double click moves the caret there), shown with the marks in
// the text while the view option "CheckPane" is on; and the Edit menu's
// "ﾍﾟｰｼﾞのﾁｪｯｸ(&K)" (which turns the option on), "次の問題(&X)" and "前の問題"
// of every document window, which say "問題はありません。" in the status box
// (statusText) when the page has none.
//
// The main window makes one and hands it each new document window; the
// Options menus' "ﾁｪｯｸ結果の表示(&E)" follow the view option by themselves:
//     m_checkPane = new PageCheckPane(this, m_mdiArea, m_viewOptions);
//     m_checkPane->attach(window);
class PageCheckPane : public QDockWidget {
    Q_OBJECT
public:
    PageCheckPane(QMainWindow* window, QMdiArea* documents, ViewOptions& options);

    void attach(frmNotePad* document);

    QTreeWidget* list() const { return m_list; }
    // The active document's check, if any.
    DocumentCheck* activeCheck() const { return m_active; }

Q_SIGNALS:
    // A line for the status bar.
    void statusText(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activeDocumentChanged();
    void followOptions();
    void fillList();
    void goToRow(int row);
    void checkRequested(DocumentCheck* check);
    void say(bool found);

    QPointer<QMdiArea> m_documents;
    ViewOptions& m_options;
    QTreeWidget* m_list = nullptr;
    QPointer<DocumentCheck> m_active;
};
