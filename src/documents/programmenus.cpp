/*
 * Builds the program's shared menus into a menu bar and returns the created actions in a
 * ProgramMenus, so callers can connect them. File, Options, Window (document bars only) and help
 * are built in that order. File goes in front of whatever the bar already holds, and the others
 * are appended. A main-window bar gets only New, Open, Exit and the recent files in File and no
 * preferences item, while a document bar adds close, save, save as, the encoding submenu, the
 * browser items and the preview pane switch. bindViewSwitch ties every switch item to ViewOptions,
 * which keeps each window's items for one switch in step.
 */
#include "documents/programmenus.h"

#include "common/menuaction.h"
#include "common/programtexts.h"
#include "documents/recentfilemenu.h"
#include "highlight/viewoptions.h"

#include <QMenu>

namespace {

// Names both the menu and its menu action, so a lookup by object name finds whichever it searches
// for. The bar is the menu's parent and deletes it.
QMenu* newMenu(QMenuBar* bar, const QString& caption, const QString& name) {
    auto* menu = new QMenu(caption, bar);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

// Unlike newMenu, the submenu is created by addMenu inside parent, so it is already placed.
QMenu* addSubmenu(QMenu* parent, const QString& caption, const QString& name) {
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

// Fills encodingMenu and the three item lists, each list in menu order.
void buildEncodingMenu(ProgramMenus& menus, QMenu* file) {
    menus.encodingMenu =
        addSubmenu(file, QStringLiteral("文字コード(&K)"), QStringLiteral("mnuEncoding"));
    QMenu* reopen = addSubmenu(menus.encodingMenu, QStringLiteral("指定して開き直す"),
                               QStringLiteral("mnuReopen"));
    const std::pair<QString, TextEncoding> reopenChoices[] = {
        {QStringLiteral("Shift_JIS"), TextEncoding::Cp932},
        {QStringLiteral("EUC-JP"), TextEncoding::EucJp},
        {QStringLiteral("ISO-2022-JP"), TextEncoding::Iso2022Jp},
        {QStringLiteral("UTF-8"), TextEncoding::Utf8},
        // Its byte order mark, when it has one, tells the byte order.
        {QStringLiteral("UTF-16"), TextEncoding::Utf16Le},
    };
    // The names run mnuReopen1 to mnuReopen5 in table order.
    int n = 1;
    for (const auto& [caption, encoding] : reopenChoices)
        menus.reopenItems.append(
            {addMenuAction(reopen, QStringLiteral("mnuReopen%1").arg(n++), caption), encoding});

    QMenu* convert = addSubmenu(menus.encodingMenu, QStringLiteral("変換して保存"),
                                QStringLiteral("mnuConvert"));
    // bom tells whether the save writes a byte order mark, so UTF-8 appears twice, without and
    // with one.
    const std::pair<QString, EncodingChoice> convertChoices[] = {
        {QStringLiteral("Shift_JIS"), {TextEncoding::Cp932, false}},
        {QStringLiteral("EUC-JP"), {TextEncoding::EucJp, false}},
        {QStringLiteral("ISO-2022-JP"), {TextEncoding::Iso2022Jp, false}},
        {QStringLiteral("UTF-8"), {TextEncoding::Utf8, false}},
        {QStringLiteral("UTF-8 (BOM)"), {TextEncoding::Utf8, true}},
        {QStringLiteral("UTF-16LE (BOM)"), {TextEncoding::Utf16Le, true}},
    };
    // Reset so the convert names also start at mnuConvert1.
    n = 1;
    for (const auto& [caption, choice] : convertChoices) {
        QAction* item = addMenuAction(convert, QStringLiteral("mnuConvert%1").arg(n++), caption);
        item->setCheckable(true);
        menus.convertItems.append({item, choice});
    }
    convert->addSeparator()->setObjectName(QStringLiteral("mnuConvertSep"));
    const std::pair<QString, LineEnd> lineEnds[] = {{QStringLiteral("CRLF"), LineEnd::CrLf},
                                                    {QStringLiteral("LF"), LineEnd::Lf}};
    for (const auto& [caption, lineEnd] : lineEnds) {
        // The name is built from the caption: mnuLineEndCRLF and mnuLineEndLF.
        QAction* item = addMenuAction(convert, QStringLiteral("mnuLineEnd") + caption, caption);
        item->setCheckable(true);
        menus.lineEndItems.append({item, lineEnd});
    }
}

void buildFileMenu(ProgramMenus& menus, QMenuBar* bar, RecentFiles& recentFiles,
                   ViewOptions& viewOptions, MenuBarKind kind) {
    QMenu* file = newMenu(bar, FileMenuCaption, QStringLiteral("mnuFile"));
    // value(0) is nullptr on an empty bar, and inserting before nullptr appends, so File comes
    // first either way.
    bar->insertMenu(bar->actions().value(0), file);
    menus.file = file;
    menus.newItem = addMenuAction(file, QStringLiteral("mnuFNew"), NewItemCaption,
                                  QKeySequence(Qt::CTRL | Qt::Key_N));
    menus.openItem = addMenuAction(file, QStringLiteral("mnuFOpen"), OpenItemCaption,
                                   QKeySequence(Qt::CTRL | Qt::Key_O));
    // A main-window bar gets no document items, so those ProgramMenus fields stay null.
    if (kind == MenuBarKind::MainWindow) {
        file->addSeparator()->setObjectName(QStringLiteral("mnuSeparator1"));
    } else {
        // Ctrl+F4 closes the active document, as in every MDI program.
        menus.closeItem =
            addMenuAction(file, QStringLiteral("mnuClose"), QStringLiteral("閉じる(&C)"),
                          QKeySequence(Qt::CTRL | Qt::Key_F4));
        menus.saveItem =
            addMenuAction(file, QStringLiteral("mnuFSave"), QStringLiteral("上書き保存(&S)..."),
                          QKeySequence(Qt::CTRL | Qt::Key_S));
        menus.saveAsItem = addMenuAction(file, QStringLiteral("mnuFSaveAs"),
                                         QStringLiteral("名前を付けて保存(&A)..."));
        buildEncodingMenu(menus, file);
        file->addSeparator()->setObjectName(QStringLiteral("mnuFSep1"));
        QMenu* navi =
            addSubmenu(file, QStringLiteral("ﾌﾞﾗｳｻﾞの起動(&B)"), QStringLiteral("mnuNavi"));
        // Only indexes 1 and 2 are filled, so each index matches the number in its item's name.
        for (int n = 1; n <= 2; ++n)
            menus.browseItems[n] = addMenuAction(navi, QStringLiteral("mnuBrowse%1").arg(n),
                                                 QStringLiteral("ﾌﾞﾗｳｻﾞ &%1").arg(n));
        QAction* pane =
            addMenuAction(file, QStringLiteral("mnuFPreviewPane"),
                          QStringLiteral("ﾌﾟﾚﾋﾞｭｰ ﾍﾟｲﾝ(&V)"), QKeySequence(Qt::Key_F12));
        bindViewSwitch(pane, viewOptions, ViewSwitch::PreviewPane);
        // This is the only place the PreviewPane slot is set, so on a main-window bar it stays
        // null.
        menus.switchItems[size_t(ViewSwitch::PreviewPane)] = pane;
        file->addSeparator()->setObjectName(QStringLiteral("mnuFSep2"));
    }
    menus.exitItem = addMenuAction(file, QStringLiteral("mnuFExit"), ExitItemCaption);
    // RecentFileMenu appends its separator and items to the menu, so being built after Exit, they
    // follow it.
    menus.recentFiles = new RecentFileMenu(file, recentFiles, file);
}

void buildOptionsMenu(ProgramMenus& menus, QMenuBar* bar, ViewOptions& viewOptions,
                      MenuBarKind kind) {
    QMenu* options = newMenu(bar, QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"), QStringLiteral("mnuOptions"));
    bar->addMenu(options);
    menus.options = options;
    // The Options switches in menu order; a new switch is one more row.
    const struct {
        ViewSwitch which;
        const char* name;
        QString caption;
    } switches[] = {
        {ViewSwitch::Toolbar, "mnuOToolbar", QStringLiteral("ﾂｰﾙﾊﾞｰ(&T)")},
        {ViewSwitch::Highlight, "mnuOHighlight", QStringLiteral("色分け表示(&H)")},
        {ViewSwitch::LineNumbers, "mnuOLineNumbers", QStringLiteral("行番号(&L)")},
        {ViewSwitch::CheckPane, "mnuOCheckPane", QStringLiteral("ﾁｪｯｸ結果の表示(&E)")},
        {ViewSwitch::WideSpaces, "mnuOWideSpaces", QStringLiteral("全角ｽﾍﾟｰｽの表示(&Z)")},
    };
    for (const auto& item : switches) {
        QAction* action = addMenuAction(options, QString::fromLatin1(item.name), item.caption);
        bindViewSwitch(action, viewOptions, item.which);
        menus.switchItems[size_t(item.which)] = action;
    }
    // On a main-window bar preferencesItem stays null.
    if (kind == MenuBarKind::Document)
        menus.preferencesItem =
            addMenuAction(options, QStringLiteral("mnuPrep"), QStringLiteral("環境設定(&P)"));
}

void buildWindowMenu(ProgramMenus& menus, QMenuBar* bar) {
    QMenu* window = newMenu(bar, QStringLiteral("ｳｨﾝﾄﾞｳ(&W)"), QStringLiteral("mnuWindow"));
    bar->addMenu(window);
    menus.window = window;
    menus.cascadeItem =
        addMenuAction(window, QStringLiteral("mnuWCascade"), QStringLiteral("重ねて表示(&C)"));
    menus.tileItem =
        addMenuAction(window, QStringLiteral("mnuWTile"), QStringLiteral("並べて表示(&T)"));
    menus.arrangeItem =
        addMenuAction(window, QStringLiteral("mnuWArrange"), QStringLiteral("ｱｲｺﾝの整列(&A)"));
}

} // namespace

ProgramMenus buildProgramMenus(QMenuBar* bar, RecentFiles& recentFiles, ViewOptions& viewOptions,
                               MenuBarKind kind) {
    ProgramMenus menus;
    buildFileMenu(menus, bar, recentFiles, viewOptions, kind);
    buildOptionsMenu(menus, bar, viewOptions, kind);
    if (kind == MenuBarKind::Document)
        buildWindowMenu(menus, bar);
    // Help is appended last, after Options and any Window menu.
    QMenu* help = newMenu(bar, HelpMenuCaption, QStringLiteral("mnuHelp"));
    bar->addMenu(help);
    menus.aboutItem = addMenuAction(help, QStringLiteral("mnuAbout"), AboutItemCaption);
    return menus;
}

void bindViewSwitch(QAction* item, ViewOptions& viewOptions, ViewSwitch which) {
    item->setCheckable(true);
    // The first mark comes from the current state, before either connection exists.
    item->setChecked(viewOptions.isOn(which));
    // Qt has inverted the mark before triggered: the mark is the wish.
    QObject::connect(item, &QAction::triggered, &viewOptions,
                     [item, &viewOptions, which](bool checked) {
                         viewOptions.setOn(which, checked);
                         // The mark is read back from viewOptions, so it shows the state actually
                         // set even if setOn does not take the wish.
                         item->setChecked(viewOptions.isOn(which));
                     });
    // Keeps this item in step when another window's item, or anything else, changes the switch.
    // The connection ends when item is destroyed.
    QObject::connect(&viewOptions, &ViewOptions::switched, item,
                     [item, which](ViewSwitch changed, bool on) {
                         // One signal serves every switch, so changes to other switches are
                         // ignored.
                         if (changed == which)
                             item->setChecked(on);
                     });
}
