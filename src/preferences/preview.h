#pragma once

#include "common/appservices.h"
#include "encoding/textcodec.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QDateTime;
class QUrl;
class QTemporaryDir;
class QWidget;

// The private folder that holds the preview files of one run: made (readable
// by the user alone, mode 0700) at the first preview and removed with every
// file in it when the object is destroyed. The shell owns one for the run and
// destroys it when the program closes.
class PreviewFolder {
public:
    // A folder in the system's temporary folder.
    PreviewFolder();
    // A folder made from a QTemporaryDir template such as "/tmp/x-XXXXXX".
    explicit PreviewFolder(QString pathTemplate);
    ~PreviewFolder();
    PreviewFolder(const PreviewFolder&) = delete;
    PreviewFolder& operator=(const PreviewFolder&) = delete;

    // The folder, made now when there is none yet or when it has vanished
    // (a cleaner of the temporary folder); empty when it cannot be made.
    QString path();
    // The folder made so far; empty before the first preview.
    QString currentPath() const;

private:
    QString m_template;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// "Vm", the hour without a leading zero, minutes and seconds with two digits
// each, ".html": Vm90507.html at 9:05:07, Vm140507.html at 14:05:07. A second
// preview within the same second writes over the first.
QString previewFileName(const QDateTime& time);

// The page as its preview copy shows it. The copy lives in another folder
// than the page, so a page that has a file gets <BASE HREF="..."> pointing at
// its own folder, and its relative pictures, links and style sheets still
// resolve. The tag goes right after the HEAD start tag when there is one,
// else after a DOCTYPE that opens the page (a tag before the DOCTYPE would
// switch the browser to its quirks mode), else at the very start. A page that
// names its own base already, and an untitled page, are left as they are.
QString withBaseHref(const QString& text, const QString& documentPath);

// The bytes of the preview file: the page (see withBaseHref) and one line end
// appended, in the document's encoding and line ends. A character that the
// document's encoding cannot hold does not stop the preview: that copy is
// written as UTF-8 with a byte order mark, which browsers honour over any
// charset the page declares, and its declaration names UTF-8, as a save
// would write it. Nothing when even that cannot be written.
std::optional<QByteArray> previewFileBytes(const QString& text, const QString& documentPath,
                                           const TextFormat& format);

// Shows the page in browser 1 or 2: writes the preview file into the folder,
// then starts the program stored as "Browser1" or "Browser2" with the file as
// its one argument (no shell is involved, so any path works and nothing in a
// name is run). When no program is stored, the file is opened with the
// program the desktop associates with it.
//
// text: the document's text with "\n" line ends; documentPath: its file,
// empty for an untitled document; format: its encoding and line ends.
//
// Messages (exclamation, OK, title "ﾌﾞﾗｳｻﾞ起動ｴﾗｰ"): "一時ﾌｧｲﾙの書き込みができ
// ません。" when the folder or the file cannot be written (no program is
// started then), "ﾌﾞﾗｳｻﾞが起動できません。" when the stored program does not
// start or, with none stored, the desktop has no program for the file.
// Returns false after either message.
//
// For mnuBrowse(n) and PrToolButton(n), on the active document window, with
// the one PreviewFolder the shell keeps for the run:
//     PreviewInBrowser(services, window, previewFolder, n, window->text(),
//                      window->file().path, window->file().format);
bool PreviewInBrowser(const AppServices& services, QWidget* parent, PreviewFolder& folder,
                      int browser, const QString& text, const QString& documentPath,
                      const TextFormat& format);

// Opens a link followed in the preview pane as browser 1 shows a preview:
// the program stored as "Browser1" with the address (a file's path for a
// file) as its one argument, or with none stored the desktop's program for
// it. "ﾌﾞﾗｳｻﾞが起動できません。" when nothing starts; false then.
bool openLinkInBrowser(const AppServices& services, QWidget* parent, const QUrl& url);
