/*
 * Builds the tag-pair dialog in code: a labelled line edit for each of the start tag and end tag,
 * filled with the given pair, then OK and CANCEL buttons. OK goes through confirm, which checks
 * the pair with isValidUserTagPair and accepts only a valid one.
 */
#include "markup/frmaddtag.h"

#include "common/centeronscreen.h"
#include "common/messageboxes.h"
#include "common/programtexts.h"
#include "markup/usertagtable.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// With CustomizeWindowHint and only WindowTitleHint, the title bar shows no close or other
// buttons, so the dialog ends through OK, CANCEL or Esc.
frmAddTag::frmAddTag(const AppServices& services, const QString& startTag, const QString& endTag,
                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_services(services) {
    setObjectName(QStringLiteral("frmAddTag"));
    setWindowTitle(QStringLiteral("追加タグ"));

    const std::array<QString, 2> captions{QStringLiteral("開始タグ"), QStringLiteral("終了タグ")};
    const std::array<QString, 2> values{startTag, endTag};
    auto* layout = new QVBoxLayout(this);
    for (std::size_t i = 0; i < 2; ++i) {
        lblTag[i] = new QLabel(captions[i], this);
        lblTag[i]->setObjectName(QStringLiteral("lblTag%1").arg(i));
        txtTag[i] = new QLineEdit(values[i], this);
        txtTag[i]->setObjectName(QStringLiteral("txtTag%1").arg(i));
        // Each field is at least about 40 average characters wide.
        txtTag[i]->setMinimumWidth(txtTag[i]->fontMetrics().averageCharWidth() * 40);
        lblTag[i]->setBuddy(txtTag[i]);
        layout->addWidget(lblTag[i]);
        layout->addWidget(txtTag[i]);
    }

    auto* buttons = new QDialogButtonBox(this);
    cndOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    cndOK->setObjectName(QStringLiteral("cndOK"));
    cndOK->setDefault(true);
    cmdCancel = buttons->addButton(QStringLiteral("CANCEL"), QDialogButtonBox::RejectRole);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Turning off autoDefault keeps Enter on OK, the default button, even while CANCEL has the
    // focus.
    cmdCancel->setAutoDefault(false);
    layout->addWidget(buttons);
    // The dialog is fixed to the size its layout needs.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cndOK, &QPushButton::clicked, this, &frmAddTag::confirm);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    centerOnScreen(this);
}

QString frmAddTag::startTag() const {
    // Index 0 is the start-tag field and index 1 the end-tag field, in the order the constructor
    // builds them.
    return txtTag[0]->text();
}

QString frmAddTag::endTag() const {
    return txtTag[1]->text();
}

// An invalid pair shows the message and returns without accept(), so the dialog stays open with
// the fields unchanged.
void frmAddTag::confirm() {
    if (isValidUserTagPair(startTag(), endTag())) {
        accept();
        return;
    }
    m_services.messages.show(this, QStringLiteral("タグを正しく入力して下さい。"),
                             FileOpenTitle, MessageBoxes::Icon::Exclamation,
                             MessageBoxes::Buttons::Ok);
}
