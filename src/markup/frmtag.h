#pragma once

#include "common/appservices.h"

#include <QDialog>

#include <array>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
#include "markup/usertags.h"

// The dialog that edits the registered tag pairs: one line per pair
// (start "～" end), with add, delete, edit, up and down, all on a copy of
// the list. OK commits the copy to the program's registered tags (which
// stores it, and every markup menu follows) and gives Accepted; when the
// settings cannot be written the user is told, naming the settings file.
// The close box (or Esc) drops every change.
class frmTag : public QDialog {
    Q_OBJECT
public:
    frmTag(const AppServices& services, UserTags& tags, QWidget* parent);

private:
    enum SysButton { Add, Delete, Edit, Up, Down };

    void runSysButton(int index);
    void addPair();
    void deletePair();
    void editPair();
    void movePairUp();
    void movePairDown();
    void confirm();
    // The selected line, or -1 when none is selected.
    int selectedRow() const;
    void selectRow(int row);
    // Shows the list's lines again, with the given row selected (-1: none).
    void showList(int selectedRow);
    // Asks frmAddTag for a pair; empty when it was cancelled.
    std::optional<std::pair<QString, QString>> askPair(const QString& startTag,
                                                      const QString& endTag);

    const AppServices m_services;
    UserTags& m_tags;
    UserTagList m_list;
    QLabel* lblHead = nullptr;
    QListWidget* lstTag = nullptr;
    std::array<QPushButton*, 5> cmdSys{};
    QPushButton* cmdOK = nullptr;
};
