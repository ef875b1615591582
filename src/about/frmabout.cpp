/*
 * Builds the About dialog from three widgets: the application's window icon, the text from
 * aboutText for the program's own version, and a default OK button that accepts the dialog. A grid
 * puts the icon top left, the text beside it and the button under the text on the right, and the
 * dialog is centred on the screen last.
 */
#include "about/frmabout.h"

#include "about/abouttext.h"
#include "common/centeronscreen.h"
#include "common/twips.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Velmoraについて"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    // 480 twips turned into horizontal pixels serve as both sides, so the icon stays square.
    const int iconSide = Twips::toPixelsX(480);
    imgIcon->setFixedSize(iconSide, iconSide);
    imgIcon->setPixmap(QApplication::windowIcon().pixmap(iconSide, iconSide));

    auto* AboutApplcation = new QLabel(aboutText(programVersion()), this);
    AboutApplcation->setObjectName(QStringLiteral("AboutApplcation"));
    // Mouse selection lets the lines be copied while they stay read-only.
    AboutApplcation->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(imgIcon, 0, 0, Qt::AlignTop);
    layout->addWidget(AboutApplcation, 0, 1);
    layout->addWidget(cmdOK, 1, 1, Qt::AlignRight);
    // The dialog takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    centerOnScreen(this);
}
