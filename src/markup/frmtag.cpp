/*
 * Edits a working copy of the registered tag pairs, taken from UserTags when the dialog is built.
 * The five side buttons change only that copy and redisplay it through showList; OK hands the copy
 * to UserTags::commit and then accepts. Add and edit ask frmAddTag for a pair, while delete, edit,
 * up and down act on the one selected row. Every change refills the whole list widget, so the row
 * to select afterwards is passed explicitly.
 */
#include "markup/frmtag.h"

#include "common/centeronscreen.h"
#include "common/messageboxes.h"
#include "markup/frmaddtag.h"
#include "markup/usertagtable.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

frmTag::frmTag(const AppServices& services, UserTags& tags, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , m_services(services)
    , m_tags(tags)
    , m_list(tags.list()) {
    setObjectName(QStringLiteral("frmTag"));
    setWindowTitle(QStringLiteral("タグの登録"));

    lblHead = new QLabel(QStringLiteral("登録タグ一覧"), this);
    lblHead->setObjectName(QStringLiteral("lblHead"));
    lstTag = new QListWidget(this);
    lstTag->setObjectName(QStringLiteral("lstTag"));
    lstTag->setSelectionMode(QAbstractItemView::SingleSelection);
    lstTag->addItems(m_list.lines());
    lstTag->setMinimumWidth(lstTag->fontMetrics().averageCharWidth() * 40);
    lblHead->setBuddy(lstTag);

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblHead, 0, 0);
    // The list spans rows 1 to 7. The buttons fill rows 1 to 5, and the stretch on row 6 pushes OK
    // down to row 7.
    layout->addWidget(lstTag, 1, 0, 7, 1);
    const std::array<QString, 5> captions{QStringLiteral("追加"), QStringLiteral("削除"),
                                          QStringLiteral("編集"), QStringLiteral("上へ"),
                                          QStringLiteral("下へ")};
    for (int i = 0; i < int(cmdSys.size()); ++i) {
        cmdSys[i] = new QPushButton(captions[i], this);
        cmdSys[i]->setObjectName(QStringLiteral("cmdSys%1").arg(i));
        // Turning off autoDefault keeps Enter on OK whichever side button has the focus.
        cmdSys[i]->setAutoDefault(false);
        layout->addWidget(cmdSys[i], i + 1, 1);
        // i is captured by value, and its order matches both the captions and the SysButton enum,
        // so button 0 runs Add and button 4 runs Down.
        connect(cmdSys[i], &QPushButton::clicked, this, [this, i] { runSysButton(i); });
    }
    layout->setRowStretch(6, 1);
    cmdOK = new QPushButton(QStringLiteral("ＯＫ"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    layout->addWidget(cmdOK, 7, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &frmTag::confirm);
    centerOnScreen(this);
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

std::optional<std::pair<QString, QString>> frmTag::askPair(const QString& startTag,
                                                           const QString& endTag) {
    // The dialog is modal over this one; the fields are read only after it was accepted.
    frmAddTag dialog(m_services, startTag, endTag, this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return std::pair{dialog.startTag(), dialog.endTag()};
}

void frmTag::addPair() {
    if (const auto pair = askPair(QString(), QString())) {
        m_list.add(pair->first, pair->second);
        // The argument is evaluated before showList clears the widget, so the row that was
        // selected before the add stays selected.
        showList(selectedRow());
    }
}

void frmTag::deletePair() {
    // When nothing is selected, -1 is passed and remove decides; the selection is cleared only
    // when a line was removed.
    if (m_list.remove(selectedRow()))
        showList(-1);
}

void frmTag::editPair() {
    const int row = selectedRow();
    if (row < 0)
        return;
    // The stored line is split back into its start and end tags to fill the edit dialog.
    const auto [start, end] = splitUserTagLine(m_list.lines()[row]);
    const auto pair = askPair(start, end);
    if (!pair)
        return;
    m_list.replace(row, pair->first, pair->second);
    showList(-1);
}

void frmTag::movePairUp() {
    // moveUp gives the pair's new row, or a negative value when nothing moved; on a move the
    // selection follows the pair.
    const int row = m_list.moveUp(selectedRow());
    if (row >= 0)
        showList(row);
}

void frmTag::movePairDown() {
    const int row = m_list.moveDown(selectedRow());
    if (row >= 0)
        showList(row);
}

void frmTag::confirm() {
    // A failed commit only warns. The dialog still accepts, and the message names the settings
    // file.
    if (!m_tags.commit(m_list)) {
        m_services.messages.show(this,
                                 QStringLiteral("登録ﾀｸﾞを設定ﾌｧｲﾙに保存できませんでした。"
                                                "次に起動したときには失われています。\r\n") +
                                     m_tags.settingsFileName(),
                                 windowTitle(), MessageBoxes::Icon::Exclamation,
                                 MessageBoxes::Buttons::Ok);
    }
    accept();
}

int frmTag::selectedRow() const {
    const QList<QListWidgetItem*> selected = lstTag->selectedItems();
    // With single selection, the first selected item is the only one.
    return selected.isEmpty() ? -1 : lstTag->row(selected.first());
}

void frmTag::showList(int selectedRow) {
    lstTag->clear();
    lstTag->addItems(m_list.lines());
    selectRow(selectedRow);
}

void frmTag::selectRow(int row) {
    if (row < 0) {
        lstTag->clearSelection();
        // Setting the current row to -1 also drops the current item, so no row keeps the keyboard
        // focus frame.
        lstTag->setCurrentRow(-1);
        return;
    }
    // ClearAndSelect makes the row both current and the only selected row.
    lstTag->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}
