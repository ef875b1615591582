/*
 * Creates the shared dialog on first use and sets it up again for each request. Title, filter,
 * filter index, flags and starting folder are set on every call, and the owner form is replaced
 * each time. An empty string tells the caller that the dialog was cancelled.
 */
#include "documents/filedialogs.h"

#include "common/programtexts.h"
#include "dialogs/ccommondlg.h"

#include <QDir>

FileDialogs::FileDialogs(const AppServices& services)
    : m_services(services) {}

FileDialogs::~FileDialogs() = default;

cCommonDlg& FileDialogs::dialog(QWidget* owner) {
    if (!m_dialog)
        m_dialog = std::make_unique<cCommonDlg>(m_services);
    m_dialog->setForm(owner);
    return *m_dialog;
}

QString FileDialogs::openDialog(QWidget* owner) {
    cCommonDlg& dlg = dialog(owner);
    dlg.setDialogTitle(ChooseFileTitle);
    dlg.setFilter(QStringLiteral("Html Files (*.Html;*.Htm)|*.Html;*.Htm|All Files (*.*)|*.*"));
    // The index is set on every call because the shared dialog would otherwise keep the one the
    // save dialog set last.
    dlg.setFilterIndex(1);
    dlg.setFlags(CommonDialogFlags::OpenFile);
    // The start folder is the process's current folder at the moment of the call.
    dlg.setInitDir(QDir::currentPath());
    dlg.ShowOpen();
    if (dlg.CancelButton())
        return QString();
    // The dialog has made the chosen file's folder current, so the next
    // dialog starts there.
    return dlg.FIleName();
}

QString FileDialogs::SaveAsDialog(QWidget* owner, const QString& proposedName) {
    cCommonDlg& dlg = dialog(owner);
    dlg.setDialogTitle(QStringLiteral("保存するﾌｧｲﾙ名を決めて下さい。"));
    dlg.setFilter(QStringLiteral("HTML Files (*.Html;*.Htm)|*.Html;*.Htm|All Files (*.*)|*.*"));
    dlg.setFilterIndex(0);
    dlg.setFlags(CommonDialogFlags::SaveFile);
    dlg.setInitDir(QDir::currentPath());
    // The proposed name replaces whatever file name the previous dialog left in the shared object.
    dlg.setFIleName(proposedName);
    dlg.ShowSave();
    if (dlg.CancelButton())
        return QString();
    return dlg.FIleName();
}
