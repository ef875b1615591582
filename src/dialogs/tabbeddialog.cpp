/*
 * Builds tabbed dialogs around the shared tab strip. setUpTabbedDialog makes the fixed-size modal
 * dialog, the focusable strip box and the page boxes. routeTabStripEvents forwards the strip box's
 * signals to sharedTabStrip and adds keys that step through the pages. After every such event, the
 * caller's pageMayHaveChanged runs so it can show the page for SelectedIndex. putOkAndCancelLast
 * and growTabbedDialog find the buttons by the names addOkAndCancel gives them and do nothing
 * without both or either.
 */
#include "dialogs/tabbeddialog.h"

#include "common/twips.h"
#include "dialogs/ctabstrip.h"
#include "dialogs/picturebox.h"

#include <QDialog>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

namespace {

// Passes only widgets the Tab key could reach now: visible, enabled and with a policy that
// includes Tab focus.
bool takesTabFocus(const QWidget* widget) {
    return widget->isVisible() && widget->isEnabled() &&
           (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// Shows the page step tabs away, going round at the ends.
void stepPage(PictureBox* picTab, int step, const std::function<void()>& pageMayHaveChanged) {
    cTabStrip& strip = sharedTabStrip();
    const int count = strip.Count();
    // With fewer than two tabs, there is no other page to step to.
    if (count < 2)
        return;
    QWidget* dialog = picTab->window();
    // Taken before the switch, and guarded in case pageMayHaveChanged destroys the widget.
    const QPointer<QWidget> focus = dialog->focusWidget();
    // Adding count keeps the sum non-negative. With 3 tabs and tab 0 selected, step −1 gives (0 −
    // 1 + 3) % 3 = 2, the last tab; step +1 from tab 2 gives 0.
    strip.setSelectedIndex((strip.SelectedIndex() + step + count) % count);
    pageMayHaveChanged();
    // A control of the page left behind is hidden now, and Qt has handed its
    // focus to whatever came next; the first control of the page shown takes
    // it instead. A focus on the strip or the buttons stays.
    if (!focus || focus->isVisible())
        return;
    // The page surfaces come right after the strip in the Tab order, each
    // with its fields; the hidden pages' fields take no focus.
    for (QWidget* next = picTab->nextInFocusChain(); next && next != picTab;
         next = next->nextInFocusChain()) {
        // Widgets of other windows that share the focus chain are skipped.
        if (next->window() == dialog && takesTabFocus(next) && next != picTab) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

PictureBox* setUpTabbedDialog(QDialog* dialog, const QSize& sizeTwips, const QRect& tabTwips,
                              std::span<PictureBox*> sheets) {
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog->setModal(true);
    // The size in twips becomes a fixed pixel size, so the user cannot resize the dialog.
    dialog->setFixedSize(Twips::toPixelsX(sizeTwips.width()), Twips::toPixelsY(sizeTwips.height()));

    auto* picTab = new PictureBox(dialog);
    picTab->setObjectName(QStringLiteral("picTab"));
    // Unlike the page boxes, the strip takes focus by Tab and by click, which its focus mark and
    // arrow keys need.
    picTab->setFocusPolicy(Qt::StrongFocus);
    picTab->setGeometry(Twips::toPixels(tabTwips));
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // Each slot gets a new box named with its index, from picTabSheet0 upward; placing the
        // boxes is left to the caller.
        sheets[i] = new PictureBox(dialog);
        sheets[i]->setObjectName(QStringLiteral("picTabSheet") + QString::number(i));
    }
    return picTab;
}

void routeTabStripEvents(PictureBox* picTab, QObject* context,
                         const std::function<void()>& pageMayHaveChanged) {
    // Each connection ends when context is destroyed.
    QObject::connect(picTab, &PictureBox::gotFocus, context, [] { sharedTabStrip().GotFocus(); });
    QObject::connect(picTab, &PictureBox::lostFocus, context, [] { sharedTabStrip().LostFocus(); });
    QObject::connect(picTab, &PictureBox::keyDown, context,
                     [pageMayHaveChanged](int key, Qt::KeyboardModifiers modifiers) {
                         sharedTabStrip().KeyDown(key, modifiers);
                         // Runs after every key, including the ones the strip ignores, so the
                         // callback must accept an unchanged selection.
                         pageMayHaveChanged();
                     });
    QObject::connect(picTab, &PictureBox::mouseDown, context,
                     [pageMayHaveChanged](Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                          QPointF position) {
                         sharedTabStrip().MouseDown(button, modifiers, position.x(), position.y());
                         pageMayHaveChanged();
                     });

    QWidget* dialog = picTab->window();
    // Captures by reference only for this call; the slot lambdas copy picTab, step and the
    // callback.
    const auto addKeys = [&](const QList<QKeySequence>& keys, int step, const char* name) {
        auto* shortcut = new QShortcut(dialog);
        shortcut->setObjectName(QLatin1String(name));
        shortcut->setKeys(keys);
        QObject::connect(shortcut, &QShortcut::activated, context,
                         [picTab, step, pageMayHaveChanged] {
                             stepPage(picTab, step, pageMayHaveChanged);
                         });
    };
    addKeys({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1,
            "nextPageKeys");
    // With Shift held, Tab arrives as Backtab, so the reverse keys name Backtab.
    addKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
             QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
            -1, "previousPageKeys");
}

QPushButton* addOkAndCancel(QDialog* dialog, const QRect& okTwips, const QRect& cancelTwips) {
    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), dialog);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK answers Enter. Only Cancel is connected here; the caller connects
    // the returned OK.
    cmdOK->setDefault(true);
    cmdOK->setGeometry(Twips::toPixels(okTwips));
    auto* cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), dialog);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(Twips::toPixels(cancelTwips));
    QObject::connect(cmdCancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return cmdOK;
}

void putOkAndCancelLast(QDialog* dialog) {
    auto* cmdOK = dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"));
    auto* cmdCancel = dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    if (!cmdOK || !cmdCancel)
        return;
    // The last control of the dialog's Tab chain, the buttons aside.
    QWidget* last = nullptr;
    // Walks the whole chain and keeps the last descendant met, skipping the two buttons.
    for (QWidget* next = dialog->nextInFocusChain(); next && next != dialog;
         next = next->nextInFocusChain()) {
        if (next != cmdOK && next != cmdCancel && dialog->isAncestorOf(next))
            last = next;
    }
    if (!last)
        return;
    // Chains OK after that control and Cancel after OK, so the buttons end the Tab order.
    QWidget::setTabOrder(last, cmdOK);
    QWidget::setTabOrder(cmdOK, cmdCancel);
}

QSize pagesShortfall(std::span<PictureBox* const> sheets, int marginPixels) {
    QSize lacking(0, 0);
    for (const PictureBox* sheet : sheets) {
        // childrenRect is in the sheet's own coordinates. Children reaching x = 289 in a
        // 280-pixel-wide sheet with a margin of 8 lack 289 + 1 + 8 − 280 = 18 pixels.
        const QRect used = sheet->childrenRect();
        if (used.isEmpty())
            continue;
        // Keeps the largest shortfall over all sheets. Starting from zero, a sheet whose children
        // fit never gives a negative value.
        lacking = lacking.expandedTo(QSize(used.right() + 1 + marginPixels - sheet->width(),
                                           used.bottom() + 1 + marginPixels - sheet->height()));
    }
    return lacking;
}

void growTabbedDialog(QDialog* dialog, PictureBox* picTab, const QSize& pixels) {
    // Negative parts count as zero, and no growth at all leaves everything untouched.
    const QSize grown = pixels.expandedTo(QSize(0, 0));
    if (grown.width() == 0 && grown.height() == 0)
        return;
    // The dialog and the strip grow by the same amount, and the buttons move by all of it to keep
    // their distance from the bottom-right corner. The page boxes are left for the caller to
    // resize.
    dialog->setFixedSize(dialog->size() + grown);
    picTab->resize(picTab->size() + grown);
    for (const char* name : {"cmdOK", "cmdCancel"}) {
        if (auto* button = dialog->findChild<QPushButton*>(QLatin1String(name)))
            button->move(button->pos() + QPoint(grown.width(), grown.height()));
    }
}
