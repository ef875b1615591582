#pragma once

#include "common/appservices.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class ReadingSource;
class UserTags;

// The markup menus of one document window: "書式(&M)" (mnuFormat) and
// "挿入(&I)" (mnuInsert), appended to the window's menu bar, acting on the
// window's text box.
//
// Every menu, submenu and item carries its design name as objectName; items
// of a menu array are named after the array and their index ("mnuLevel2",
// "mnuAttribute1", "mnuLUserTag3"). The arrays map onto the command families
// as the toolbar does, with fixed offsets for the style family (mnuAttribute
// +5, mnuParagraph +9, mnuExStyle +12).
//
// The object editor item only raises objectEditorRequested(); the window
// connects it to the object editor. "ﾀｸﾞの登録" opens frmTag on the
// program's registered tags; the registered-tag items follow those tags, in
// every window, whoever changes them.
//
// The object lives as a child of the menu bar; the text box must outlive it.
class MarkupMenus : public QObject {
    Q_OBJECT
public:
    // Builds both menus, with the registered-tag items of the current table.
    MarkupMenus(QMenuBar* menuBar, QPlainTextEdit* textBox, const AppServices& services,
                UserTags& userTags);

    QMenu* formatMenu() const { return m_format; }
    QMenu* insertMenu() const { return m_insert; }
    QAction* objectEditorAction() const { return m_objDialog; }
    // "ﾙﾋﾞ(&R)..." (mnuFRuby): enabled while the selection is plain text.
    QAction* rubyAction() const { return m_ruby; }
    // Where the ruby dialog's readings come from: MeCab unless a test says
    // otherwise. The source must outlive this.
    void setReadingSource(ReadingSource* readings) { m_readings = readings; }

    // Replaces this window's registered-tag items with one item per table
    // entry (none when no tags are registered), captioned start "～" end, and
    // records the count in the table's BuiltMenuCount. Runs whenever the
    // registered tags change.
    void rebuildUserTagItems();
    QList<QAction*> userTagItems() const { return m_userTagItems; }

Q_SIGNALS:
    void objectEditorRequested();

private:
    void buildFormatMenu(QMenuBar* menuBar);
    void buildInsertMenu(QMenuBar* menuBar);
    void chooseColor();
    void editUserTags();
    void insertRuby();

    const AppServices m_services;
    QPointer<UserTags> m_userTags;
    QPointer<QPlainTextEdit> m_textBox;
    QMenu* m_format = nullptr;
    QMenu* m_insert = nullptr;
    QMenu* m_userTagMenu = nullptr;
    QAction* m_objDialog = nullptr;
    QAction* m_ruby = nullptr;
    ReadingSource* m_readings = nullptr;
    QList<QAction*> m_userTagItems;
};
