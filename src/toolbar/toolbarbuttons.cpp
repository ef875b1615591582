/*
 * Builds the toolbar's button table on the first call to toolbarButtons and answers questions
 * about it. buildButtons appends the first row's single buttons and then the numbered arrays, so a
 * button's index is its place in that order, and the toolbar's widgets refer to buttons by that
 * index. The name lookups search the table in order and give -1 or an empty text when nothing
 * matches. Whether a button shows follows from its documentDependent flag and from its top
 * compared with the toolbar's height.
 */
#include "toolbar/toolbarbuttons.h"

namespace {

using Kind = ToolbarCommand::Kind;

// A button shows only while its top is less than the toolbar's height in twips, so these two tops
// decide which row a lower toolbar keeps.
constexpr int FirstRowTop = 45;
constexpr int SecondRowTop = 450;
// Buttons of a group follow each other every 360 twips.
constexpr int ButtonPitch = 360;

QList<ToolbarButton> buildButtons() {
    QList<ToolbarButton> buttons;
    // documentDependent defaults to true. Only New and Open pass false, so they are the buttons
    // that stay when the rows are hidden.
    auto single = [&buttons](const char* name, const QString& helpText, int left,
                             const char* picture, std::optional<ToolbarCommand> command,
                             bool documentDependent = true) {
        buttons.append({QString::fromLatin1(name), helpText, QPoint(left, FirstRowTop),
                        QString::fromLatin1(picture), command, documentDependent});
    };
    single("imgFileNewButton", QStringLiteral("新規作成"), 30, "filenew", ToolbarCommand{Kind::New},
           false);
    single("imgFileOpenButton", QStringLiteral("開く"), 390, "fileopen", ToolbarCommand{Kind::Open},
           false);
    single("imgFileSaveButton", QStringLiteral("保存"), 750, "filesave",
           ToolbarCommand{Kind::Save});
    // With std::nullopt there is no command, so picToolbar connects no click and pressing the
    // button asks for nothing.
    single("imgPrintButton", QStringLiteral("印刷(まだ使えない)"), 1110, "print", std::nullopt);
    single("ImgUndoButton", QStringLiteral("元に戻す"), 1590, "undo", ToolbarCommand{Kind::Undo});
    single("imgCutButton", QStringLiteral("切り取り"), 1950, "cut", ToolbarCommand{Kind::Cut});
    single("imgCopyButton", QStringLiteral("ｺﾋﾟｰ"), 2310, "copy", ToolbarCommand{Kind::Copy});
    single("imgPasteButton", QStringLiteral("貼り付け"), 2670, "paste",
           ToolbarCommand{Kind::Paste});
    single("imgFindButton", QStringLiteral("検索/置換(置換まだない)"), 3030, "find",
           ToolbarCommand{Kind::Find});

    // An array: index n sits at left + 360 * (n - 1) unless it starts a
    // group of its own.
    struct Member {
        QString helpText;
        const char* picture;
        // A nonzero left places the member there, and the members after it carry on from that
        // place.
        int left = 0; // 0: next to the previous member
    };
    auto array = [&buttons](const char* name, int top, int left, Kind kind,
                            std::initializer_list<Member> members) {
        int index = 0;
        // Starting one pitch to the left of the first place makes the first member land exactly on
        // left.
        int x = left - ButtonPitch;
        for (const Member& member : members) {
            ++index;
            // For PgToolButton, members 1 to 5 go at 30, 390, 750, 1110 and 1470. Member 6 jumps
            // to 1950, and the rest follow every 360 twips, up to member 12 at 4110.
            x = member.left ? member.left : x + ButtonPitch;
            // Names are numbered from 1 within the array, as in LvToolButton1, and the command
            // carries that same number as its index.
            buttons.append({QString::fromLatin1(name) + QString::number(index), member.helpText,
                            QPoint(x, top), QString::fromLatin1(member.picture),
                            ToolbarCommand{kind, index}, true});
        }
    };
    array("LvToolButton", FirstRowTop, 3540, Kind::Heading,
          {{QStringLiteral("ﾚﾍﾞﾙ1"), "h1"},
           {QStringLiteral("ﾚﾍﾞﾙ2"), "h2"},
           {QStringLiteral("ﾚﾍﾞﾙ3"), "h3"},
           {QStringLiteral("ﾚﾍﾞﾙ4"), "h4"},
           {QStringLiteral("ﾚﾍﾞﾙ5"), "h5"},
           {QStringLiteral("ﾚﾍﾞﾙ6"), "h6"}});
    array("LtToolButton", FirstRowTop, 5910, Kind::List,
          {{QStringLiteral("段落番号"), "numberedlist"},
           {QStringLiteral("箇条書き"), "bulletedlist"},
           {QStringLiteral("ﾒﾆｭｰ"), "menulist"},
           {QStringLiteral("見出し"), "definitionlist"},
           {QStringLiteral("ﾃﾞｨﾚｸﾄﾘ"), "directorylist"},
           {QStringLiteral("ﾘｽﾄ"), "listitem"}});
    array("PgToolButton", SecondRowTop, 30, Kind::Style,
          {{QStringLiteral("太字"), "bold"},
           {QStringLiteral("斜体"), "italic"},
           {QStringLiteral("下線"), "underline"},
           {QStringLiteral("等幅"), "fixedwidth"},
           {QStringLiteral("ｺﾒﾝﾄ"), "comment"},
           // The alignment and paragraph group starts after a gap.
           {QStringLiteral("左"), "alignleft", 1950},
           {QStringLiteral("中央"), "aligncenter"},
           {QStringLiteral("右"), "alignright"},
           {QStringLiteral("均等"), "alignjustify"},
           {QStringLiteral("段落"), "paragraph"},
           {QStringLiteral("段区切り"), "linebreak"},
           {QStringLiteral("ﾙｰﾗｰ"), "rule"}});
    array("LkToolButton", SecondRowTop, 4575, Kind::Link,
          {{QStringLiteral("ﾘﾝｸ"), "link"},
           {QStringLiteral("ｸﾞﾗﾌｨｯｸ"), "image"},
           {QStringLiteral("ﾒｰﾙｱﾄﾞﾚｽ"), "mail"}});
    array("PrToolButton", SecondRowTop, 5760, Kind::Preview,
          {{QStringLiteral("ﾌﾞﾗｳｻﾞ 1"), "browser1"},
           {QStringLiteral("ﾌﾞﾗｳｻﾞ 2"), "browser2"},
           {QStringLiteral("環境設定"), "preferences"}});
    // The third browser-row button opens the preferences, not a browser.
    buttons.last().command = ToolbarCommand{Kind::Preferences};
    return buttons;
}

} // namespace

const QList<ToolbarButton>& toolbarButtons() {
    // The function-local static is built on the first call and kept for the rest of the program,
    // so references returned here stay valid.
    static const QList<ToolbarButton> buttons = buildButtons();
    return buttons;
}

int toolbarButtonIndex(QStringView name) {
    const QList<ToolbarButton>& buttons = toolbarButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        // Names are compared exactly, case included, and the first match is the one returned.
        if (buttons[i].name == name)
            return i;
    }
    return -1;
}

QString HelpTextFor(QStringView buttonName) {
    const int index = toolbarButtonIndex(buttonName);
    // An unknown name gives an empty text, not an error.
    return index < 0 ? QString() : toolbarButtons()[index].helpText;
}

int toolbarHeightTwips(bool rowsHidden) {
    return rowsHidden ? ToolbarOneRowHeightTwips : ToolbarBothRowsHeightTwips;
}

bool toolbarButtonShown(const ToolbarButton& button, bool rowsHidden, int toolbarHeightTwips) {
    // Hidden rows drop every document-dependent button wherever it sits. Print has no command but
    // is still dependent, so it goes too, leaving only New and Open.
    if (rowsHidden && button.documentDependent)
        return false;
    // The test uses the button's top, not its bottom. A button whose top is above the height
    // passes, even if its lower part is cut off.
    return button.positionTwips.y() < toolbarHeightTwips;
}
