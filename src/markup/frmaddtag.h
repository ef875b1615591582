#pragma once

#include "common/appservices.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// The small dialog for one registered tag pair, used for adding and editing.
// exec() gives Accepted when the pair was confirmed; startTag() and endTag()
// then hold it. OK refuses an empty field and a start tag that holds "|" or
// "～" (the stored value and the list line are split at these) with a message,
// and keeps the dialog open.
class frmAddTag : public QDialog {
    Q_OBJECT
public:
    frmAddTag(const AppServices& services, const QString& startTag, const QString& endTag,
              QWidget* parent);

    QString startTag() const;
    QString endTag() const;

private:
    void confirm();

    const AppServices m_services;
    std::array<QLabel*, 2> lblTag{};
    std::array<QLineEdit*, 2> txtTag{};
    QPushButton* cndOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
