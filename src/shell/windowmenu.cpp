/*
 * Lets the Window menu act on an MDI area through free functions that share no state and work on
 * the area as it is when called. attachWindowList rebuilds the window list below its separator
 * each time the menu is about to open, first deleting the items made at the last opening. The
 * arranging functions set each window's geometry directly.
 */
#include "shell/windowmenu.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

QString windowListCaption(int number, const QString& caption) {
    QString shown = caption;
    // Doubling the ampersand stops a title's own "&" from becoming a mnemonic, so "A&B" becomes
    // "A&&B" and the menu shows A&B.
    shown.replace(u'&', QStringLiteral("&&"));
    return number <= 9 ? QStringLiteral("&%1 %2").arg(number).arg(shown)
                       : QStringLiteral("%1 %2").arg(number).arg(shown);
}

void attachWindowList(QMenu* windowMenu, QMdiArea* area) {
    auto* separator = windowMenu->addSeparator();
    const QPointer<QMdiArea> mdiArea(area);
    QObject::connect(windowMenu, &QMenu::aboutToShow, windowMenu, [windowMenu, separator, mdiArea] {
        const QList<QAction*> actions = windowMenu->actions();
        // Every action after the separator was made at an earlier opening, and deleting it also
        // removes it from the menu. The menu's own items above the separator are kept.
        for (qsizetype i = actions.indexOf(separator) + 1; i < actions.size(); ++i)
            delete actions[i];
        if (!mdiArea)
            return;
        const QList<QMdiSubWindow*> frames = mdiArea->subWindowList(QMdiArea::CreationOrder);
        // The separator shows only when there is at least one window to list below it.
        separator->setVisible(!frames.isEmpty());
        int number = 1;
        for (QMdiSubWindow* frame : frames) {
            QAction* item =
                windowMenu->addAction(windowListCaption(number++, frame->windowTitle()));
            item->setCheckable(true);
            item->setChecked(frame == mdiArea->currentSubWindow());
            QObject::connect(item, &QAction::triggered, mdiArea,
                             [mdiArea, frame = QPointer<QMdiSubWindow>(frame)] {
                                 if (frame)
                                     mdiArea->setActiveSubWindow(frame);
                             });
        }
    });
}

void cascadeWindows(QMdiArea* area) {
    area->cascadeSubWindows();
}

void tileWindowsHorizontally(QMdiArea* area) {
    QList<QMdiSubWindow*> frames;
    for (QMdiSubWindow* frame : area->subWindowList(QMdiArea::StackingOrder)) {
        if (!frame->isMinimized())
            frames.append(frame);
    }
    if (frames.isEmpty())
        return;
    const QRect rect = area->viewport()->rect();
    // Integer division leaves the remainder unused at the bottom: 601 pixels for three windows
    // gives each one 200, with one pixel left over.
    const int height = rect.height() / int(frames.size());
    int top = 0;
    for (QMdiSubWindow* frame : frames) {
        // A maximised window is restored first, so the geometry set next is the one it keeps.
        frame->showNormal();
        frame->setGeometry(0, top, rect.width(), height);
        top += height;
    }
}

void arrangeIcons(QMdiArea* area) {
    const QRect rect = area->viewport()->rect();
    int left = 0;
    for (QMdiSubWindow* frame : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!frame->isMinimized())
            continue;
        // Each minimised frame sits on the viewport's bottom edge, and the next one starts at its
        // right. Frames 160 wide go at x = 0, 160 and 320.
        frame->move(left, rect.height() - frame->height());
        left += frame->width();
    }
}
