#pragma once

#include "common/appservices.h"

#include <QDialog>

#include <array>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
struct UserTagTable;

// The dialog that edits the registered tag pairs: one line per pair
// (start "～" end), with add, delete, edit, up and down. OK makes the table
// from the list, stores it in the settings and gives Accepted; the caller
// then rebuilds the registered-tag items of every document window. The close
// box (or Esc) drops every change: table and settings stay as they were.
class frmTag : public QDialog {
    Q_OBJECT
public:
    frmTag(const AppServices& services, UserTagTable& table, QWidget* parent);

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
    // Asks frmAddTag for a pair; empty when it was cancelled.
    std::optional<QString> askPair(const QString& startTag, const QString& endTag);

    const AppServices m_services;
    UserTagTable& m_table;
    QLabel* lblHead = nullptr;
    QListWidget* lstTag = nullptr;
    std::array<QPushButton*, 5> cmdSys{};
    QPushButton* cmdOK = nullptr;
};
