#pragma once

#include "common/messageboxes.h"
#include "encoding/textcodec.h"
#include "html/documentfile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What a page is being written for. Every path that writes a page goes
// through decideSave, so a page is never written one way by one command and
// another way by the next.
enum class SavePurpose {
    // Save, Save As, the toolbar's save and the close prompt: the document's
    // own format. A character the encoding cannot hold offers UTF-8; a
    // declared charset that disagrees with the encoding is asked about.
    Save,
    // "変換して保存": file.format is the encoding the user chose, and the
    // page's charset declaration is rewritten to name it. A character the
    // encoding cannot hold refuses the conversion: the user chose that
    // encoding, so another one is not offered.
    Convert,
    // The copy a browser shows: nothing is asked. A character the encoding
    // cannot hold turns the copy into UTF-8 with a byte order mark, which
    // browsers honour over any declaration. One line end is always appended.
    Preview,
    // Replacing across a folder: nothing is asked, file by file. The page is
    // written as it was read, its last line as it ended; a character the
    // encoding cannot hold, or a file changed on disk since it was read,
    // refuses that file (refusal says why), and the others go on.
    ReplaceInFiles,
};

struct SaveRequest {
    SavePurpose purpose = SavePurpose::Save;
    // The document's text with "\n" line ends.
    QString text;
    // The target: its path, the format to write in, and its stamp as last
    // read or written (null when the document never saw that file).
    DocumentFile file;
    // The target as it is on disk now; null when there is none.
    FileStamp onDisk;
    // The declaration question this document last asked (see
    // SaveDecision::declarationKey): asked once, whatever the answer.
    QString declarationAnswered;
};

struct SaveQuestion {
    enum class Kind { Unencodable, DeclarationDisagrees, TooLarge, ChangedOnDisk };
    Kind kind;
    QString text;
    // The button Enter presses.
    MessageBoxes::Answer defaultButton = MessageBoxes::Answer::Yes;
};

// Where the page's charset declaration stands in the text and the name that
// replaces it.
struct DeclarationRewrite {
    qsizetype position = 0;
    qsizetype length = 0;
    QString name;
};

struct SaveDecision {
    // Nothing can be written; refusal says why (shown with OK), or is empty
    // when there is nothing the user could do about it.
    bool refused = false;
    QString refusal;
    // Asked in this order, each with the exclamation icon, はい and いいえ
    // and the program's title. The page is written only when every answer
    // is はい; the questions after an offer are those of the offer taken.
    QList<SaveQuestion> questions;
    // The declaration question's key when it is among the questions; the
    // document keeps it as its next declarationAnswered.
    QString declarationKey;
    // What is written once every question has been answered はい: the format
    // (the UTF-8 offer taken), the text with its declaration rewritten, and
    // the bytes.
    TextFormat format;
    QString text;
    std::optional<DeclarationRewrite> rewrite;
    QByteArray bytes;
};

// The questions, the final format, text and bytes of a page written as the
// request says. Decides only: reads and writes nothing.
SaveDecision decideSave(const SaveRequest& request);

// The format in another encoding: the codes the file chose for characters
// with two codes belong to its own encoding and are dropped with it.
TextFormat withEncoding(TextFormat format, TextEncoding encoding, bool bom);

