#include "dialogs/tabbeddialog.h"

#include "common/twips.h"
#include "dialogs/picturebox.h"

#include <QDialog>

PictureBox* SetUpTabbedDialog(QDialog* dialog, const QSize& sizeTwips, const QRect& tabTwips,
                              std::span<PictureBox*> sheets) {
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog->setModal(true);
    dialog->setFixedSize(Twips::toPixelsX(sizeTwips.width()), Twips::toPixelsY(sizeTwips.height()));

    auto* picTab = new PictureBox(dialog);
    picTab->setObjectName(QStringLiteral("picTab"));
    picTab->setFocusPolicy(Qt::StrongFocus);
    picTab->setGeometry(Twips::toPixels(tabTwips));
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        sheets[i] = new PictureBox(dialog);
        sheets[i]->setObjectName(QStringLiteral("picTabSheet") + QString::number(i));
    }
    return picTab;
}
