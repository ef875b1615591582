#pragma once

#include "common/appservices.h"

#include <QObject>
#include <QPointer>

class QMenu;
class QMenuBar;
class QPlainTextEdit;

// The Edit menu of one document window, "編集(&E)" (mnuEdit), appended to the
// window's menu bar and acting on the window's text box: undo, cut, copy,
// paste, delete, select all and date/time insertion, each item with its
// design name as objectName. The menu ends with the separator mnuESep2; the
// find items are added after it by their own piece (menu()).
//
// The object lives as a child of the menu bar; the text box must outlive it.
class EditMenu : public QObject {
    Q_OBJECT
public:
    EditMenu(QMenuBar* menuBar, QPlainTextEdit* textBox, const AppServices& services);

    QMenu* menu() const { return m_menu; }

private:
    const AppServices m_services;
    QPointer<QPlainTextEdit> m_textBox;
    QMenu* m_menu = nullptr;
};
