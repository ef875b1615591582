#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringView>

#include <optional>

// What a toolbar button asks the main window to do. The index is the heading
// level (1 to 6), the list kind (1 to 6), the style (1 to 12), the link kind
// (1 to 3) or the browser (1 or 2), as the matching menu commands take it; it
// is 0 for the commands without one.
struct ToolbarCommand {
    enum class Kind {
        New,         // NewDocument
        Open,        // the open dialog
        Save,        // the toolbar save of the active document
        Undo,        // EditUndo on the active document
        Cut,         // EditCut
        Copy,        // EditCopy
        Paste,       // EditPaste
        Find,        // the find dialog
        Heading,     // InsertHeading(index)
        List,        // InsertList(index)
        Style,       // InsertStyle(index)
        Link,        // InsertLink(index)
        Preview,     // PreviewInBrowser(index)
        Preferences, // the preferences dialog, modal
    };
    Kind kind = Kind::New;
    int index = 0;

    friend bool operator==(const ToolbarCommand&, const ToolbarCommand&) = default;
};

// One picture button of the toolbar.
struct ToolbarButton {
    // The button's name, also its objectName. Buttons of an array carry their
    // index right after the array's name, as the program's other control
    // arrays do: "LvToolButton1" ... "LvToolButton6", "PgToolButton12".
    QString name;
    QString helpText;
    // The top left corner within the toolbar, in twips.
    QPoint positionTwips;
    // The motif's picture, ":/toolbar/<picture>.xpm".
    QString picture;
    // None for the print button, which runs nothing.
    std::optional<ToolbarCommand> command;
    // Hidden while no document is open: everything but New and Open.
    bool documentDependent = true;
};

// Every button in reading order: the first row from the left, then the
// second.
const QList<ToolbarButton>& toolbarButtons();

// The index of the named button in toolbarButtons(), or -1.
int toolbarButtonIndex(QStringView name);

// The help text of the named button; empty for any other name.
QString HelpTextFor(QStringView buttonName);

// Buttons and their pictures measure 25 x 24 pixels.
inline constexpr QSize toolbarButtonSize(25, 24);

// The toolbar is 855 twips high with both rows and 425 twips high while no
// document is open, which cuts off the second row (its top is 450).
inline constexpr int ToolbarBothRowsHeightTwips = 855;
inline constexpr int ToolbarOneRowHeightTwips = 425;
int toolbarHeightTwips(bool rowsHidden);

// Whether a button shows: the document buttons only while a document is
// open, and only buttons whose top lies within the toolbar's height, so a
// cut-off row cannot be reached by the keyboard or by screen readers either.
bool toolbarButtonShown(const ToolbarButton& button, bool rowsHidden, int toolbarHeightTwips);
