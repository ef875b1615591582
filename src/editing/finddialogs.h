#pragma once

#include "common/appservices.h"
#include "common/messageboxes.h"
#include "editing/findstate.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QPlainTextEdit;
class QTimer;
class frmFind;

// Find and replace for the whole program: the two modeless dialogs
// ("検索" and "置換", at most one of them open at a time), the searches they
// and F3 start on the active document's text box, and their hiding while
// the user works elsewhere.
//
// The shell owns one for the whole run. activeTextBox gives the text box of
// the active document window, or none. mainWindow (may be null) is the
// dialogs' owner window, the parent of the messages and the window the
// dialogs are placed against.
//
// While another application or a modal dialog is active, an open dialog is
// hidden; when the main window, the active document's window or the dialog
// is active again, it is shown again without taking the focus.
class FindDialogs : public QObject {
    Q_OBJECT
public:
    FindDialogs(const AppServices& services, FindState& state,
                std::function<QPlainTextEdit*()> activeTextBox, QWidget* mainWindow);
    ~FindDialogs() override;

    // "検索(&F)" and the toolbar's find button: opens the find dialog with the
    // selected text of the active document (the last search text when
    // nothing is selected).
    void showFind();
    // "次を検索(&N)" (F3): searches once more with the last search text, or
    // opens the find dialog when there is none yet.
    void findNext();
    // "置換(&H)...": opens the replace dialog as showFind opens the find one.
    void showReplace();
    // The last document closed: closes an open dialog.
    void closeAll();

    // The open dialogs, for tests and the hover help: none when closed.
    frmFind* findDialog() const;
    frmFind* replaceDialog() const;

private:
    frmFind* open(bool replacing);
    // Searches the active text box once and selects the match, or says that
    // nothing was found.
    void search();
    void replaceOne();
    void replaceAll();
    // False after telling the user what is wrong with the search text.
    bool patternIsUsable(const QString& title);
    void showNotFound();
    // A message with an OK button over the main window.
    void showMessage(const QString& text, const QString& title, MessageBoxes::Icon icon);
    QWidget* messageParent() const;
    QPlainTextEdit* textBox() const;
    // Hides or shows the open dialog as the active window asks.
    void followActiveWindow();
    bool IsOwnWindow(const QWidget* window) const;

    const AppServices m_services;
    FindState& m_state;
    std::function<QPlainTextEdit*()> m_activeTextBox;
    QPointer<QWidget> m_mainWindow;
    QPointer<frmFind> m_find;
    QPointer<frmFind> m_replace;
    // Activation changes come in bursts (the old window loses the focus
    // before the new one gains it); the dialogs follow once they settle.
    QTimer* m_follow = nullptr;
};
