#pragma once

#include "common/appservices.h"
#include "documents/documentfile.h"

#include <QString>

#include <memory>
#include <optional>

class cCommonDlg;
class QWidget;

// A page read from its file: the text with "\n" line ends and the file's form.
struct LoadedPage {
    QString text;
    TextFormat format;
};

// Moves pages between files and the program: reading and writing whole
// files, the open and save dialogs, and the messages for what goes wrong.
// One dialog object serves every open and save dialog for the whole run, so
// each starts from what the previous one left in it.
class DocumentFiles {
public:
    // Files longer than this are not opened.
    static constexpr qint64 SizeLimit = 65000;

    explicit DocumentFiles(const AppServices& services);
    ~DocumentFiles();

    // The page, or nothing after a message: the file cannot be read, is no
    // text page, or holds bytes of no known encoding and the user declined.
    std::optional<LoadedPage> ReadPage(QWidget* parent, const QString& path);

    // Writes the text to file.path in file.format, adding the final line end
    // when the text lacks one. A character the encoding cannot hold stops the
    // save with a question offering UTF-8 (file.format then changes). The old
    // file stays whole when anything fails. True when the file was written.
    bool WritePage(QWidget* parent, DocumentFile& file, const QString& text);

    // The open dialog; the chosen path, or empty when cancelled or refused.
    QString OpenDialog(QWidget* owner);
    // The save dialog; the chosen path, or empty when cancelled.
    QString SaveAsDialog(QWidget* owner, const QString& proposedName);

    enum class NamePath { No, Yes };
    // False after the size message for a file over the limit.
    bool RefuseIfTooLarge(QWidget* parent, const QString& path, NamePath namePath);

private:
    cCommonDlg& dialog(QWidget* owner);

    const AppServices m_services;
    std::unique_ptr<cCommonDlg> m_dialog;
};
