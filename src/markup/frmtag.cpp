#include "markup/frmtag.h"

#include "common/centeronscreen.h"
#include "markup/frmaddtag.h"
#include "markup/usertagtable.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

frmTag::frmTag(const AppServices& services, UserTagTable& table, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , m_services(services)
    , m_table(table) {
    setObjectName(QStringLiteral("frmTag"));
    setWindowTitle(QStringLiteral("タグの登録"));

    lblHead = new QLabel(QStringLiteral("登録タグ一覧"), this);
    lblHead->setObjectName(QStringLiteral("lblHead"));
    lstTag = new QListWidget(this);
    lstTag->setObjectName(QStringLiteral("lstTag"));
    lstTag->setSelectionMode(QAbstractItemView::SingleSelection);
    lstTag->addItems(UserTagLines(m_table));
    lstTag->setMinimumWidth(lstTag->fontMetrics().averageCharWidth() * 40);
    lblHead->setBuddy(lstTag);

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblHead, 0, 0);
    layout->addWidget(lstTag, 1, 0, 7, 1);
    const std::array<QString, 5> captions{QStringLiteral("追加"), QStringLiteral("削除"),
                                          QStringLiteral("編集"), QStringLiteral("上へ"),
                                          QStringLiteral("下へ")};
    for (int i = 0; i < int(cmdSys.size()); ++i) {
        cmdSys[i] = new QPushButton(captions[i], this);
        cmdSys[i]->setObjectName(QStringLiteral("cmdSys%1").arg(i));
        cmdSys[i]->setAutoDefault(false);
        layout->addWidget(cmdSys[i], i + 1, 1);
        connect(cmdSys[i], &QPushButton::clicked, this, [this, i] { runSysButton(i); });
    }
    layout->setRowStretch(6, 1);
    cmdOK = new QPushButton(QStringLiteral("ＯＫ"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    layout->addWidget(cmdOK, 7, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &frmTag::confirm);
    CenterOnScreen(this);
}

void frmTag::runSysButton(int index) {
    switch (index) {
    case Add:
        addPair();
        break;
    case Delete:
        deletePair();
        break;
    case Edit:
        editPair();
        break;
    case Up:
        movePairUp();
        break;
    case Down:
        movePairDown();
        break;
    default:
        break;
    }
}

std::optional<QString> frmTag::askPair(const QString& startTag, const QString& endTag) {
    frmAddTag dialog(m_services, startTag, endTag, this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return UserTagLine(dialog.startTag(), dialog.endTag());
}

void frmTag::addPair() {
    if (const auto line = askPair(QString(), QString()))
        lstTag->addItem(*line);
}

void frmTag::deletePair() {
    const int row = selectedRow();
    if (row < 0)
        return;
    delete lstTag->takeItem(row);
    selectRow(-1);
}

void frmTag::editPair() {
    const int row = selectedRow();
    if (row < 0)
        return;
    const auto [start, end] = SplitUserTagLine(lstTag->item(row)->text());
    const auto line = askPair(start, end);
    if (!line)
        return;
    lstTag->item(row)->setText(*line);
    selectRow(-1);
}

void frmTag::movePairUp() {
    const int row = selectedRow();
    if (row <= 0)
        return;
    lstTag->insertItem(row - 1, lstTag->takeItem(row));
    selectRow(row - 1);
}

void frmTag::movePairDown() {
    const int row = selectedRow();
    if (row < 0 || row >= lstTag->count() - 1)
        return;
    lstTag->insertItem(row + 1, lstTag->takeItem(row));
    selectRow(row + 1);
}

void frmTag::confirm() {
    QStringList lines;
    for (int i = 0; i < lstTag->count(); ++i)
        lines.append(lstTag->item(i)->text());
    StoreUserTags(m_table, lines, m_services.settings);
    accept();
}

int frmTag::selectedRow() const {
    const QList<QListWidgetItem*> selected = lstTag->selectedItems();
    return selected.isEmpty() ? -1 : lstTag->row(selected.first());
}

void frmTag::selectRow(int row) {
    if (row < 0) {
        lstTag->clearSelection();
        lstTag->setCurrentRow(-1);
        return;
    }
    lstTag->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}
