#include "documents/programmenus.h"

#include "common/menuaction.h"
#include "common/programtexts.h"
#include "documents/recentfilemenu.h"

#include <QMenu>

namespace {

QMenu* newMenu(QMenuBar* bar, const QString& caption, const QString& name) {
    auto* menu = new QMenu(caption, bar);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

QMenu* addSubmenu(QMenu* parent, const QString& caption, const QString& name) {
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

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
    int n = 1;
    for (const auto& [caption, encoding] : reopenChoices)
        menus.reopenItems.append(
            {AddMenuAction(reopen, QStringLiteral("mnuReopen%1").arg(n++), caption), encoding});

    QMenu* convert = addSubmenu(menus.encodingMenu, QStringLiteral("変換して保存"),
                                QStringLiteral("mnuConvert"));
    const std::pair<QString, EncodingChoice> convertChoices[] = {
        {QStringLiteral("Shift_JIS"), {TextEncoding::Cp932, false}},
        {QStringLiteral("EUC-JP"), {TextEncoding::EucJp, false}},
        {QStringLiteral("ISO-2022-JP"), {TextEncoding::Iso2022Jp, false}},
        {QStringLiteral("UTF-8"), {TextEncoding::Utf8, false}},
        {QStringLiteral("UTF-8 (BOM)"), {TextEncoding::Utf8, true}},
        {QStringLiteral("UTF-16LE (BOM)"), {TextEncoding::Utf16Le, true}},
    };
    n = 1;
    for (const auto& [caption, choice] : convertChoices) {
        QAction* item = AddMenuAction(convert, QStringLiteral("mnuConvert%1").arg(n++), caption);
        item->setCheckable(true);
        menus.convertItems.append({item, choice});
    }
    convert->addSeparator()->setObjectName(QStringLiteral("mnuConvertSep"));
    const std::pair<QString, LineEnd> lineEnds[] = {{QStringLiteral("CRLF"), LineEnd::CrLf},
                                                    {QStringLiteral("LF"), LineEnd::Lf}};
    for (const auto& [caption, lineEnd] : lineEnds) {
        QAction* item = AddMenuAction(convert, QStringLiteral("mnuLineEnd") + caption, caption);
        item->setCheckable(true);
        menus.lineEndItems.append({item, lineEnd});
    }
}

void buildFileMenu(ProgramMenus& menus, QMenuBar* bar, RecentFiles& recentFiles, MenuBarKind kind) {
    QMenu* file = newMenu(bar, FileMenuCaption, QStringLiteral("mnuFile"));
    bar->insertMenu(bar->actions().value(0), file);
    menus.file = file;
    menus.newItem = AddMenuAction(file, QStringLiteral("mnuFNew"), NewItemCaption,
                                  QKeySequence(Qt::CTRL | Qt::Key_N));
    menus.openItem = AddMenuAction(file, QStringLiteral("mnuFOpen"), OpenItemCaption,
                                   QKeySequence(Qt::CTRL | Qt::Key_O));
    if (kind == MenuBarKind::MainWindow) {
        file->addSeparator()->setObjectName(QStringLiteral("mnuSeparator1"));
    } else {
        menus.closeItem =
            AddMenuAction(file, QStringLiteral("mnuClose"), QStringLiteral("閉じる(&C)"));
        menus.saveItem =
            AddMenuAction(file, QStringLiteral("mnuFSave"), QStringLiteral("上書き保存(&S)..."),
                          QKeySequence(Qt::CTRL | Qt::Key_S));
        menus.saveAsItem = AddMenuAction(file, QStringLiteral("mnuFSaveAs"),
                                         QStringLiteral("名前を付けて保存(&A)..."));
        buildEncodingMenu(menus, file);
        file->addSeparator()->setObjectName(QStringLiteral("mnuFSep1"));
        QMenu* navi =
            addSubmenu(file, QStringLiteral("ﾌﾞﾗｳｻﾞの起動(&B)"), QStringLiteral("mnuNavi"));
        for (int n = 1; n <= 2; ++n)
            menus.browseItems[n] = AddMenuAction(navi, QStringLiteral("mnuBrowse%1").arg(n),
                                                 QStringLiteral("ﾌﾞﾗｳｻﾞ &%1").arg(n));
        file->addSeparator()->setObjectName(QStringLiteral("mnuFSep2"));
    }
    menus.exitItem = AddMenuAction(file, QStringLiteral("mnuFExit"), ExitItemCaption);
    menus.recentFiles = new RecentFileMenu(file, recentFiles, file);
}

void buildOptionsMenu(ProgramMenus& menus, QMenuBar* bar, MenuBarKind kind) {
    QMenu* options = newMenu(bar, QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"), QStringLiteral("mnuOptions"));
    bar->addMenu(options);
    menus.options = options;
    menus.toolbarItem =
        AddMenuAction(options, QStringLiteral("mnuOToolbar"), QStringLiteral("ﾂｰﾙﾊﾞｰ(&T)"));
    menus.toolbarItem->setCheckable(true);
    menus.toolbarItem->setChecked(true);
    menus.highlightItem =
        AddMenuAction(options, QStringLiteral("mnuOHighlight"), QStringLiteral("色分け表示(&H)"));
    menus.highlightItem->setCheckable(true);
    menus.lineNumbersItem =
        AddMenuAction(options, QStringLiteral("mnuOLineNumbers"), QStringLiteral("行番号(&L)"));
    menus.lineNumbersItem->setCheckable(true);
    menus.wideSpacesItem = AddMenuAction(options, QStringLiteral("mnuOWideSpaces"),
                                         QStringLiteral("全角ｽﾍﾟｰｽの表示(&Z)"));
    menus.wideSpacesItem->setCheckable(true);
    if (kind == MenuBarKind::Document)
        menus.preferencesItem =
            AddMenuAction(options, QStringLiteral("mnuPrep"), QStringLiteral("環境設定(&P)"));
}

void buildWindowMenu(ProgramMenus& menus, QMenuBar* bar) {
    QMenu* window = newMenu(bar, QStringLiteral("ｳｨﾝﾄﾞｳ(&W)"), QStringLiteral("mnuWindow"));
    bar->addMenu(window);
    menus.window = window;
    menus.cascadeItem =
        AddMenuAction(window, QStringLiteral("mnuWCascade"), QStringLiteral("重ねて表示(&C)"));
    menus.tileItem =
        AddMenuAction(window, QStringLiteral("mnuWTile"), QStringLiteral("並べて表示(&T)"));
    menus.arrangeItem =
        AddMenuAction(window, QStringLiteral("mnuWArrange"), QStringLiteral("ｱｲｺﾝの整列(&A)"));
}

} // namespace

ProgramMenus BuildProgramMenus(QMenuBar* bar, RecentFiles& recentFiles, MenuBarKind kind) {
    ProgramMenus menus;
    buildFileMenu(menus, bar, recentFiles, kind);
    buildOptionsMenu(menus, bar, kind);
    if (kind == MenuBarKind::Document)
        buildWindowMenu(menus, bar);
    QMenu* help = newMenu(bar, HelpMenuCaption, QStringLiteral("mnuHelp"));
    bar->addMenu(help);
    menus.aboutItem = AddMenuAction(help, QStringLiteral("mnuAbout"), AboutItemCaption);
    return menus;
}
