#pragma once

#include "editing/findstate.h"
#include "findinfiles/foldersearch.h"

#include <QString>

// What became of one file at "すべて置換".
struct FileReplaceOutcome {
    enum class Status { Replaced, Skipped, Failed };
    Status status = Status::Skipped;
    int count = 0;
    // Why the file was skipped or failed.
    QString reason;
};

// Replaces every match in the file on disk, as the search found it. The file
// is read again as opening reads it, replaced as the replace dialog replaces
// (replaceAll), and written through decideSave (SavePurpose::ReplaceInFiles)
// and PageFiles: its encoding, byte order mark, line ends, the codes it chose
// for characters with two, owner, mode and other names are kept. Skipped,
// with nothing written: a file changed since it was searched, one whose text
// the encoding cannot hold after the replace, one that would not come back
// byte for byte apart from the replaced text (mixed line ends). Failed: it
// could not be read or written; the old file stays whole.
FileReplaceOutcome replaceInFile(const FoundFile& file, const FindState& state);
