/*
 * Builds the 書式 and 挿入 menus for one document window and sends each item to the Insert functions
 * on that window's text box. Item arrays are numbered from 1, and submenus that show only part of
 * the style family add a StyleItemOffset before calling InsertStyle. The registered-tag submenu is
 * refilled from UserTags at construction and on each changed signal, below its fixed registration
 * item and separator. Ruby, colour and tag registration each run a modal dialog before they change
 * anything.
 */
#include "markup/markupmenus.h"

#include "common/textboxedit.h"
#include "dialogs/ccommondlg.h"
#include "japanesetext/mecabreadings.h"
#include "japanesetext/ruby.h"
#include "japanesetext/rubydialog.h"
#include "markup/frmtag.h"
#include "markup/markupcommands.h"
#include "markup/markupinserter.h"
#include "markup/usertags.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include <functional>

namespace {

// The submenu and its menu action get the same object name, so a search by name finds either one.
QMenu* addSubmenu(QMenu* parent, const QString& caption, const QString& name) {
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

void addSeparator(QMenu* menu, const QString& name) {
    menu->addSeparator()->setObjectName(name);
}

// Adds a menu array: items named <name><index>, indices from 1, each calling
// run with its index.
void addMenuArray(QObject* context, QMenu* menu, const QString& name, const QStringList& captions,
                  const std::function<void(int)>& run) {
    // Numbering from 1 makes the object names, such as mnuLevel1, and the index passed to run
    // match the command item numbers.
    for (int i = 1; i <= captions.size(); ++i) {
        QAction* action = menu->addAction(captions[i - 1]);
        action->setObjectName(name + QString::number(i));
        // run is captured by copy because the std::function argument is usually a temporary that
        // ends when this function returns. The context object ends the connection when MarkupMenus
        // is destroyed.
        QObject::connect(action, &QAction::triggered, context, [run, i] { run(i); });
    }
}

// A registered tag may hold "&", which a menu caption would take as a mnemonic.
QString menuCaption(const QString& text) {
    QString caption = text;
    // "A&B" becomes "A&&B", which the menu shows as A&B with no mnemonic.
    caption.replace(u'&', QStringLiteral("&&"));
    return caption;
}

} // namespace

// The menu bar is the parent, so it owns this object. The registered tags are kept by pointer.
MarkupMenus::MarkupMenus(QMenuBar* menuBar, QPlainTextEdit* textBox, const AppServices& services,
                         UserTags& userTags)
    : QObject(menuBar)
    , m_services(services)
    , m_userTags(&userTags)
    , m_textBox(textBox) {
    setObjectName(QStringLiteral("MarkupMenus"));
    buildFormatMenu(menuBar);
    buildInsertMenu(menuBar);
    // The first fill comes before the connection, and later changes to the registered tags refill
    // the submenu again.
    rebuildUserTagItems();
    connect(&userTags, &UserTags::changed, this, &MarkupMenus::rebuildUserTagItems);
}

void MarkupMenus::buildFormatMenu(QMenuBar* menuBar) {
    m_format = menuBar->addMenu(QStringLiteral("書式(&M)"));
    m_format->setObjectName(QStringLiteral("mnuFormat"));
    m_format->menuAction()->setObjectName(QStringLiteral("mnuFormat"));

    QMenu* header =
        addSubmenu(m_format, QStringLiteral("ﾍｯﾀﾞﾘﾝｸﾞ(&H)"), QStringLiteral("mnuHeader"));
    addMenuArray(this, header, QStringLiteral("mnuLevel"),
                 {QStringLiteral("ﾚﾍﾞﾙ&1"), QStringLiteral("ﾚﾍﾞﾙ&2"), QStringLiteral("ﾚﾍﾞﾙ&3"),
                  QStringLiteral("ﾚﾍﾞﾙ&4"), QStringLiteral("ﾚﾍﾞﾙ&5"), QStringLiteral("ﾚﾍﾞﾙ&6")},
                 [this](int index) { InsertHeading(m_textBox, index); });

    QMenu* style = addSubmenu(m_format, QStringLiteral("ｽﾀｲﾙ(&S)"), QStringLiteral("mnuStyleMain"));
    addMenuArray(this, style, QStringLiteral("mnuStyle"),
                 {QStringLiteral("太字(&B)"), QStringLiteral("斜体(&I)"),
                  QStringLiteral("下線(&U)"), QStringLiteral("等幅(&T)"),
                  QStringLiteral("ｺﾒﾝﾄ(&C)")},
                 [this](int index) { InsertStyle(m_textBox, index); });
    addSeparator(style, QStringLiteral("mnuSSep"));
    addMenuArray(
        this, style, QStringLiteral("mnuExStyle"),
        {QStringLiteral("字消し線(&R)"), QStringLiteral("上付き(&P)"),
         QStringLiteral("下付き(&S)")},
        [this](int index) { InsertStyle(m_textBox, index + StyleItemOffset::ExtraStyle); });

    QMenu* attribute =
        addSubmenu(m_format, QStringLiteral("配置(&A)"), QStringLiteral("mnuAttributeMain"));
    addMenuArray(this, attribute, QStringLiteral("mnuAttribute"),
                 {QStringLiteral("左揃え(&L)"), QStringLiteral("中央(&C)"),
                  QStringLiteral("右揃え(&R)"), QStringLiteral("均等(&J)")},
                 [this](int index) { InsertStyle(m_textBox, index + StyleItemOffset::Alignment); });

    QMenu* other = addSubmenu(m_format, QStringLiteral("その他(&O)"), QStringLiteral("mnuOther"));
    addMenuArray(this, other, QStringLiteral("mnuTerm"),
                 {QStringLiteral("強調(&E)"), QStringLiteral("最強調(&S)"),
                  QStringLiteral("ｺｰﾄﾞ(&C)"), QStringLiteral("ｷｰﾎﾞｰﾄﾞ(&K)"),
                  QStringLiteral("変数(&V)"), QStringLiteral("ｻﾝﾌﾟﾙ(&M)"),
                  QStringLiteral("定義(&D)"), QStringLiteral("引用(&I)")},
                 [this](int index) { InsertTerm(m_textBox, index); });

    // Ruby goes over plain text only: the item follows the selection.
    m_ruby = m_format->addAction(QStringLiteral("ﾙﾋﾞ(&R)..."));
    m_ruby->setObjectName(QStringLiteral("mnuFRuby"));
    // The item starts disabled and is updated on each selection change of the text box.
    m_ruby->setEnabled(false);
    connect(m_textBox, &QPlainTextEdit::selectionChanged, m_ruby,
            [this] { m_ruby->setEnabled(canTakeRuby(m_textBox->textCursor().selectedText())); });
    connect(m_ruby, &QAction::triggered, this, &MarkupMenus::insertRuby);
}

void MarkupMenus::insertRuby() {
    const QString selected = m_textBox->textCursor().selectedText();
    // The selection is checked again when the item is triggered instead of relying on its enabled
    // state.
    if (!canTakeRuby(selected))
        return;
    // An assigned reading source is used when one is set, otherwise the shared MeCab readings.
    ReadingSource& readings = m_readings ? *m_readings : MecabReadings::shared();
    // The whole page text decides whether the ruby tags are written in upper case; the dialog is
    // modal over the document window.
    RubyDialog dialog(selected, readings, pageUsesUpperCaseTags(textBoxText(m_textBox)),
                      m_textBox->window());
    // m_textBox is tested again after the modal loop, before the selection is replaced.
    if (dialog.exec() != QDialog::Accepted || !m_textBox)
        return;
    replaceSelection(m_textBox, dialog.markup());
}

void MarkupMenus::buildInsertMenu(QMenuBar* menuBar) {
    m_insert = menuBar->addMenu(QStringLiteral("挿入(&I)"));
    m_insert->setObjectName(QStringLiteral("mnuInsert"));
    m_insert->menuAction()->setObjectName(QStringLiteral("mnuInsert"));

    QMenu* paragraph =
        addSubmenu(m_insert, QStringLiteral("段落(&P)"), QStringLiteral("mnuParagraphMain"));
    addMenuArray(
        this, paragraph, QStringLiteral("mnuParagraph"),
        {QStringLiteral("段落(&P)"), QStringLiteral("段区切り(&B)"), QStringLiteral("ﾙｰﾗｰ(&R)")},
        [this](int index) { InsertStyle(m_textBox, index + StyleItemOffset::Paragraph); });

    QMenu* list = addSubmenu(m_insert, QStringLiteral("ﾘｽﾄ(&L)"), QStringLiteral("mnuListMain"));
    addMenuArray(this, list, QStringLiteral("mnuList"),
                 {QStringLiteral("段落番号(&O)"), QStringLiteral("箇条書き(&U)"),
                  QStringLiteral("ﾒﾆｭｰ(&M)"), QStringLiteral("見出し(&I)"),
                  QStringLiteral("ﾃﾞｨﾚｸﾄﾘ(&D)"), QStringLiteral("ﾘｽﾄ(&L)")},
                 [this](int index) { InsertList(m_textBox, index); });

    QMenu* link = addSubmenu(m_insert, QStringLiteral("ﾘﾝｸ(&K)"), QStringLiteral("mnuLinkMain"));
    addMenuArray(
        this, link, QStringLiteral("mnuLink"),
        {QStringLiteral("ﾘﾝｸ(&L)"), QStringLiteral("ｲﾒｰｼﾞ(&I)"), QStringLiteral("ﾒｰﾙ(&M)")},
        [this](int index) { InsertLink(m_textBox, index, m_services.settings); });

    QAction* color = m_insert->addAction(QStringLiteral("色の指定(&C)..."));
    color->setObjectName(QStringLiteral("mnuColor"));
    connect(color, &QAction::triggered, this, &MarkupMenus::chooseColor);

    addSeparator(m_insert, QStringLiteral("mnuISep"));
    m_objDialog = m_insert->addAction(QStringLiteral("ｵﾌﾞｼﾞｪｸﾄｴﾃﾞｨﾀ(&D)"));
    m_objDialog->setObjectName(QStringLiteral("mnuObjDialog"));
    // The object editor is not opened here; the signal leaves it to whoever owns the window.
    connect(m_objDialog, &QAction::triggered, this, &MarkupMenus::objectEditorRequested);
    addSeparator(m_insert, QStringLiteral("mnuISep1"));

    // The registration item and the separator stay fixed, and registered tags are appended after
    // them.
    m_userTagMenu = addSubmenu(m_insert, QStringLiteral("登録ﾀｸﾞ"), QStringLiteral("mnuLTagReg"));
    QAction* tagNew = m_userTagMenu->addAction(QStringLiteral("ﾀｸﾞの登録"));
    tagNew->setObjectName(QStringLiteral("mnuLTagNew"));
    connect(tagNew, &QAction::triggered, this, &MarkupMenus::editUserTags);
    addSeparator(m_userTagMenu, QStringLiteral("mnuLTagSep"));
}

void MarkupMenus::rebuildUserTagItems() {
    // Only the registered items built earlier are deleted, which removes them from the menu; the
    // fixed items stay.
    qDeleteAll(m_userTagItems);
    m_userTagItems.clear();
    // Without UserTags the submenu keeps only its fixed items, and no count is reported.
    if (!m_userTags)
        return;
    const UserTagTable& table = m_userTags->table();
    if (table.hasTags()) {
        for (int j = 0; j < table.StartTags.size(); ++j) {
            // The caption is the same start-to-end line the registration dialog lists, with an
            // empty end when the end list is shorter.
            const QString caption = userTagLine(table.StartTags[j], table.EndTags.value(j));
            QAction* item = m_userTagMenu->addAction(menuCaption(caption));
            const int index = j + 1;
            item->setObjectName(QStringLiteral("mnuLUserTag%1").arg(index));
            // The 1-based index is captured, and the table is read at trigger time; each change to
            // the tags rebuilds these items, so the index keeps pointing at the right pair.
            connect(item, &QAction::triggered, this, [this, index] {
                if (m_userTags)
                    InsertUserTag(m_textBox, m_userTags->table(), index);
            });
            m_userTagItems.append(item);
        }
    }
    // UserTags is told how many items were built, 0 when no tags are registered.
    m_userTags->setBuiltMenuCount(int(m_userTagItems.size()));
}

void MarkupMenus::chooseColor() {
    cCommonDlg dialog(m_services);
    dialog.setForm(m_textBox ? m_textBox->window() : nullptr);
    // The dialog starts from colour 0, with all three components zero.
    dialog.setColor(0);
    dialog.setFlags(CommonDialogFlags::ColorFromInitial);
    dialog.ShowColor();
    // When the dialog is cancelled, nothing is inserted.
    if (!dialog.CancelButton())
        InsertColor(m_textBox, dialog.Color());
}

void MarkupMenus::editUserTags() {
    if (!m_userTags)
        return;
    frmTag dialog(m_services, *m_userTags, m_textBox ? m_textBox->window() : nullptr);
    // The result of exec is not needed: frmTag commits on OK by itself, and closing it drops the
    // changes.
    dialog.exec();
}
