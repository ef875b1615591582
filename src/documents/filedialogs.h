#pragma once

#include "common/appservices.h"

#include <QString>

#include <memory>

class cCommonDlg;
class QWidget;

// The open and save dialogs of the documents. One dialog object serves every
// open and save dialog for the whole run, so each starts from what the
// previous one left in it (folder, file name); the program owns one.
class FileDialogs {
public:
    explicit FileDialogs(const AppServices& services);
    ~FileDialogs();

    // The open dialog; the chosen path, or empty when cancelled. Whether the
    // file may be opened is the document manager's rule.
    QString openDialog(QWidget* owner);
    // The save dialog; the chosen path, or empty when cancelled.
    QString SaveAsDialog(QWidget* owner, const QString& proposedName);

private:
    cCommonDlg& dialog(QWidget* owner);

    const AppServices m_services;
    std::unique_ptr<cCommonDlg> m_dialog;
};
