#pragma once

#include "encoding/textcodec.h"
#include "highlight/viewoptions.h"

#include <QList>
#include <QMenuBar>

#include <array>
#include <utility>

class QAction;
class QMenu;
class RecentFiles;
class RecentFileMenu;

// Which bar the program's menus go into: the main window's own, shown while
// no document is active, or a document window's.
enum class MenuBarKind { MainWindow, Document };

// An encoding as a save can write it: with or without a byte order mark.
struct EncodingChoice {
    TextEncoding encoding = TextEncoding::Cp932;
    bool bom = false;
};

// The menus that the main window's bar and every document's bar share: File
// (with the recent files), Options, Window (documents only) and "?". Each
// bar gets its own actions, every item named after its design name. The
// Options switches follow and set the program's ViewOptions by themselves.
// Items that act on the program are connected by whoever owns the program
// (the main window); the document connects its own (close, save, save as).
struct ProgramMenus {
    QMenu* file = nullptr;
    QAction* newItem = nullptr;  // mnuFNew
    QAction* openItem = nullptr; // mnuFOpen
    QAction* exitItem = nullptr; // mnuFExit
    RecentFileMenu* recentFiles = nullptr;

    // Documents only.
    QAction* closeItem = nullptr;          // mnuClose
    QAction* saveItem = nullptr;           // mnuFSave
    QAction* saveAsItem = nullptr;         // mnuFSaveAs
    std::array<QAction*, 3> browseItems{}; // mnuBrowse(1), mnuBrowse(2); 0 unused

    // "文字コード(&K)": reopen the file in an encoding, or choose the encoding
    // and line ends the next save writes (checkable).
    QMenu* encodingMenu = nullptr;
    QList<std::pair<QAction*, TextEncoding>> reopenItems;
    QList<std::pair<QAction*, EncodingChoice>> convertItems;
    QList<std::pair<QAction*, LineEnd>> lineEndItems;

    QMenu* options = nullptr;
    // One checkable item per ViewSwitch, indexed by it: mnuOToolbar,
    // mnuOHighlight, mnuOLineNumbers, mnuOCheckPane, mnuOWideSpaces, and
    // the File menu's mnuFPreviewPane (documents only).
    std::array<QAction*, ViewSwitchCount> switchItems{};
    QAction* switchItem(ViewSwitch which) const { return switchItems[size_t(which)]; }
    QAction* preferencesItem = nullptr; // mnuPrep, documents only

    QMenu* window = nullptr; // mnuWindow, documents only
    QAction* cascadeItem = nullptr;
    QAction* tileItem = nullptr;
    QAction* arrangeItem = nullptr;

    QAction* aboutItem = nullptr;
};

// Puts File before the menus the bar already holds and appends Options,
// Window and "?" after them.
ProgramMenus buildProgramMenus(QMenuBar* bar, RecentFiles& recentFiles, ViewOptions& viewOptions,
                               MenuBarKind kind);

// Keeps a checkable item's mark on the switch, whether or not its menu is
// ever opened, and sets the switch when the item is chosen. Every window's
// item for one switch thus shows and sets the same state.
void bindViewSwitch(QAction* item, ViewOptions& viewOptions, ViewSwitch which);
