#pragma once

#include "common/appservices.h"

#include <QObject>
#include <QPointer>

class ConversionMenu;
class QMenu;
class QMenuBar;
class QPlainTextEdit;

// The Edit menu of one document window, "編集(&E)" (mnuEdit), appended to the
// window's menu bar and acting on the window's text box: undo, redo, cut,
// copy, paste, delete, select all, date/time insertion and the character
// conversions (see ConversionMenu), each item with its
// design name as objectName. After the separator mnuESep2 come find (Ctrl+F),
// find next (F3) and replace (Ctrl+H); they act on the whole program, so the
// menu only signals them and the document window passes them on.
//
// The object lives as a child of the menu bar; the text box must outlive it.
class EditMenu : public QObject {
    Q_OBJECT
public:
    EditMenu(QMenuBar* menuBar, QPlainTextEdit* textBox, const AppServices& services);

    QMenu* menu() const { return m_menu; }
    // "文字の変換(&V)", after the date and time.
    ConversionMenu* conversionMenu() const { return m_conversion; }

Q_SIGNALS:
    // "検索(&F)" (mnuSFind).
    void findRequested();
    // "次を検索(&N)" (mnuSFindNext).
    void findNextRequested();
    // "置換(&H)..." (mnuSReplace).
    void replaceRequested();
    // "ﾌｧｲﾙから検索(&I)..." (Ctrl+Shift+F, mnuEFindInFiles): find and
    // replace across a folder, which the program connects.
    void findInFilesRequested();
    // "ﾍﾟｰｼﾞのﾁｪｯｸ(&K)" (F7, mnuECheck), "次の問題(&X)" (F8, mnuENextProblem)
    // and "前の問題" (Shift+F8, mnuEPreviousProblem): the page checker, which
    // the program connects.
    void checkRequested();
    void nextProblemRequested();
    void previousProblemRequested();

private:
    const AppServices m_services;
    QPointer<QPlainTextEdit> m_textBox;
    QMenu* m_menu = nullptr;
    ConversionMenu* m_conversion = nullptr;
};
