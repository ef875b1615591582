#pragma once

#include <QDialog>

// The About box: the program's icon, name, version and the maker's lines.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
};
