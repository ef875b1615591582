#include "dialogs/tabbeddialog.h"

#include "common/twips.h"
#include "dialogs/ctabstrip.h"
#include "dialogs/picturebox.h"

#include <QDialog>
#include <QPushButton>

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

void RouteTabStripEvents(PictureBox* picTab, QObject* context,
                         const std::function<void()>& pageMayHaveChanged) {
    QObject::connect(picTab, &PictureBox::gotFocus, context, [] { SharedTabStrip().GotFocus(); });
    QObject::connect(picTab, &PictureBox::lostFocus, context, [] { SharedTabStrip().LostFocus(); });
    QObject::connect(picTab, &PictureBox::keyDown, context,
                     [pageMayHaveChanged](int key, Qt::KeyboardModifiers modifiers) {
                         SharedTabStrip().KeyDown(key, modifiers);
                         pageMayHaveChanged();
                     });
    QObject::connect(picTab, &PictureBox::mouseDown, context,
                     [pageMayHaveChanged](Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                          QPointF position) {
                         SharedTabStrip().MouseDown(button, modifiers, position.x(), position.y());
                         pageMayHaveChanged();
                     });
}

QPushButton* AddOkAndCancel(QDialog* dialog, const QRect& okTwips, const QRect& cancelTwips) {
    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), dialog);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setGeometry(Twips::toPixels(okTwips));
    auto* cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), dialog);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(Twips::toPixels(cancelTwips));
    QObject::connect(cmdCancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return cmdOK;
}
