/*
 * Builds the Edit menu on the given menu bar and connects each item either to a text-box command
 * or to one of the class's request signals. Editing items go through a local helper that binds a
 * command function to m_textBox. Because m_textBox is a QPointer, a command receives null once the
 * box is gone. The date item also captures the services' clock. The find, folder-search and
 * page-check items only forward their triggered signal.
 */
#include "editing/editmenu.h"

#include "common/menuaction.h"

#include "editing/editcommands.h"
#include "japanesetext/conversionmenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

// Parented to the menu bar, so Qt deletes it together with the bar.
EditMenu::EditMenu(QMenuBar* menuBar, QPlainTextEdit* textBox, const AppServices& services)
    : QObject(menuBar)
    , m_services(services)
    , m_textBox(textBox) {
    setObjectName(QStringLiteral("EditMenu"));
    m_menu = menuBar->addMenu(QStringLiteral("編集(&E)"));
    m_menu->setObjectName(QStringLiteral("mnuEdit"));
    // The menu widget and the action that shows it in the bar both carry the name mnuEdit.
    m_menu->menuAction()->setObjectName(QStringLiteral("mnuEdit"));

    // add creates the item with addMenuAction and connects it to a command taking the text box.
    // The lambda reads m_textBox at each trigger, not at construction. It returns the action so a
    // caller can adjust it, as redo does with its two shortcuts.
    auto add = [this](const QString& name, const QString& caption, const QKeySequence& shortcut,
                      void (*command)(QPlainTextEdit*)) {
        QAction* action = addMenuAction(m_menu, name, caption, shortcut);
        connect(action, &QAction::triggered, this, [this, command] { command(m_textBox); });
        return action;
    };
    // Separators get object names too, so they can be found by name like the items.
    auto separator = [this](const QString& name) { m_menu->addSeparator()->setObjectName(name); };

    // add takes a single shortcut; redo below passes none and sets both of its shortcuts on the
    // returned action.
    add(QStringLiteral("mnuUndo"), QStringLiteral("元に戻す(&U)"),
        QKeySequence(Qt::CTRL | Qt::Key_Z), EditUndo);
    // Takes back an undo too many.
    add(QStringLiteral("mnuERedo"), QStringLiteral("やり直し(&R)"), {}, editRedo)
        ->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    separator(QStringLiteral("mnuESep"));
    add(QStringLiteral("mnuECut"), QStringLiteral("切り取り(&T)"),
        QKeySequence(Qt::CTRL | Qt::Key_X), EditCut);
    add(QStringLiteral("mnuECopy"), QStringLiteral("ｺﾋﾟｰ(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C),
        EditCopy);
    add(QStringLiteral("mnuEPaste"), QStringLiteral("貼り付け(&P)"),
        QKeySequence(Qt::CTRL | Qt::Key_V), EditPaste);
    add(QStringLiteral("mnuEDelete"), QStringLiteral("削除(&L)"),
        QKeySequence(Qt::CTRL | Qt::Key_D), EditClear);
    separator(QStringLiteral("mnuESep1"));
    add(QStringLiteral("mnuESelectAll"), QStringLiteral("すべてを選択(&A)"),
        QKeySequence(Qt::CTRL | Qt::Key_A), editSelectAll);

    // Added directly rather than through add, because its command needs the clock as well as the
    // text box, and it has no shortcut.
    QAction* time = m_menu->addAction(QStringLiteral("日付/時刻の挿入(&D)"));
    time->setObjectName(QStringLiteral("mnuETime"));
    connect(time, &QAction::triggered, this,
            [this] { insertDateTime(m_textBox, m_services.clock); });
    // Receives m_menu after the date item and before mnuESep2 is added, so anything it appends
    // lands between them.
    m_conversion = new ConversionMenu(m_menu, textBox);
    separator(QStringLiteral("mnuESep2"));

    // Find and replace belong to the whole program; the document window
    // passes the requests on.
    connect(addMenuAction(m_menu, QStringLiteral("mnuSFind"), QStringLiteral("検索(&F)"),
                          QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, this, &EditMenu::findRequested);
    connect(addMenuAction(m_menu, QStringLiteral("mnuSFindNext"), QStringLiteral("次を検索(&N)"),
                          QKeySequence(Qt::Key_F3)),
            &QAction::triggered, this, &EditMenu::findNextRequested);
    connect(addMenuAction(m_menu, QStringLiteral("mnuSReplace"), QStringLiteral("置換(&H)..."),
                          QKeySequence(Qt::CTRL | Qt::Key_H)),
            &QAction::triggered, this, &EditMenu::replaceRequested);
    connect(addMenuAction(m_menu, QStringLiteral("mnuEFindInFiles"),
                          QStringLiteral("ﾌｧｲﾙから検索(&I)..."),
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)),
            &QAction::triggered, this, &EditMenu::findInFilesRequested);
    separator(QStringLiteral("mnuESep4"));
    connect(addMenuAction(m_menu, QStringLiteral("mnuECheck"), QStringLiteral("ﾍﾟｰｼﾞのﾁｪｯｸ(&K)"),
                          QKeySequence(Qt::Key_F7)),
            &QAction::triggered, this, &EditMenu::checkRequested);
    connect(addMenuAction(m_menu, QStringLiteral("mnuENextProblem"), QStringLiteral("次の問題(&X)"),
                          QKeySequence(Qt::Key_F8)),
            &QAction::triggered, this, &EditMenu::nextProblemRequested);
    // Unlike the other items, this caption has no access key.
    connect(addMenuAction(m_menu, QStringLiteral("mnuEPreviousProblem"), QStringLiteral("前の問題"),
                          QKeySequence(Qt::SHIFT | Qt::Key_F8)),
            &QAction::triggered, this, &EditMenu::previousProblemRequested);
}
