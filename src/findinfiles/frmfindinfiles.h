#pragma once

#include "findinfiles/folderquery.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "ﾌｧｲﾙから検索": the modeless dialog that asks what to find (and replace)
// in which files of which folder. It only holds the fields; the program runs
// the search when 検索 or すべて置換 is pressed. すべて置換 waits for a
// replacement: with 置換後の文字列 empty the dialog searches only.
class frmFindInFiles : public QDialog {
    Q_OBJECT
public:
    explicit frmFindInFiles(QWidget* parent = nullptr);

    void setQuery(const FolderQuery& query);
    FolderQuery query() const;

    QLineEdit* findField() const { return m_find; }
    QLineEdit* replaceField() const { return m_replace; }
    QLineEdit* folderField() const { return m_folder; }
    QPushButton* findButton() const { return m_findButton; }
    QPushButton* replaceAllButton() const { return m_replaceAllButton; }

Q_SIGNALS:
    void searchRequested();
    void replaceAllRequested();

private:
    void updateButtons();
    void browse();

    QLineEdit* m_find = nullptr;
    QLineEdit* m_replace = nullptr;
    QLineEdit* m_folder = nullptr;
    QLineEdit* m_types = nullptr;
    QCheckBox* m_subfolders = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_regularExpression = nullptr;
    QPushButton* m_findButton = nullptr;
    QPushButton* m_replaceAllButton = nullptr;
};
