#pragma once

#include "common/appservices.h"
#include "html/documentfile.h"
#include "pagefiles/savedecision.h"

#include <QString>

#include <optional>

class QWidget;

// A page read from its file: the text with "\n" line ends and the file as
// the document keeps it (path, form, stamp).
struct LoadedPage {
    QString text;
    DocumentFile file;
};

// What became of a save.
struct SaveOutcome {
    bool written = false;
    // The file as written: the target's path, the format the page was
    // written in, the stamp of the new file.
    DocumentFile file;
    // The declaration as it was rewritten in the saved text; the document
    // takes the same edit over.
    std::optional<DeclarationRewrite> rewrite;
    // The declaration question's key when it was asked, whatever the answer.
    QString declarationAsked;
};

// Reads and writes whole pages, and says what goes wrong in message boxes
// (through the MessageBoxes seam; parent only places them). Holds no state
// of its own, so it can be made wherever a page is read or written.
class PageFiles {
public:
    // Files longer than this are not opened, and saving a longer one asks
    // first, since it could not be opened again.
    static constexpr qint64 SizeLimit = 65000;

    explicit PageFiles(const AppServices& services);

    // The page, or nothing after a message: the file is not a regular file,
    // cannot be read, is no text page, or holds bytes of no known encoding
    // and the user declined.
    std::optional<LoadedPage> readPage(QWidget* parent, const QString& path) const;
    // The same, read in the given encoding instead of the one the bytes
    // suggest ("reopen as").
    std::optional<LoadedPage> readPageAs(QWidget* parent, const QString& path,
                                         TextEncoding encoding) const;

    // Writes the page as decideSave decides for the request (request.onDisk
    // is looked up here), after asking its questions in order; a refusal is
    // shown and nothing is written. The old file stays whole when anything
    // fails; owner, group and mode are kept, and a file with several names is
    // written in place so that every name sees the new text.
    SaveOutcome savePage(QWidget* parent, SaveRequest request) const;
    // savePage for a save of the text to file.path in file.format; file then
    // describes the file written. True when the file was written.
    bool writePage(QWidget* parent, DocumentFile& file, const QString& text) const;

    // The bytes of a regular file, or nothing when it is none (a FIFO, a
    // device, a folder) or cannot be read. Opening a page reads it so; with
    // decodeText it gives what an opened page would hold, without asking.
    static std::optional<QByteArray> readFileBytes(const QString& path);
    // Writes the bytes over the file as every save does: the old file stays
    // whole when anything fails; owner, group and mode are kept, and a file
    // with several names is written in place so that every name sees the new
    // text. An empty text when the bytes are on disk, else the system's
    // reason.
    static QString writeFileBytes(const QString& path, const QByteArray& bytes);

    enum class NamePath { No, Yes };
    // False after the size message for a file over the limit.
    bool refuseIfTooLarge(QWidget* parent, const QString& path, NamePath namePath) const;

private:
    std::optional<LoadedPage> read(QWidget* parent, const QString& path,
                                   std::optional<TextEncoding> encoding) const;
    bool confirm(QWidget* parent, const QString& text, MessageBoxes::Answer defaultButton) const;
    void fail(QWidget* parent, const QString& text, const QString& title) const;

    AppServices m_services;
};
