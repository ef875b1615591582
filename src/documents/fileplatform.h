#pragma once

#include "documents/documentfile.h"

#include <QString>

// The few file-system facts that Qt does not give portably. Everything that
// only exists on POSIX systems stays in this file's implementation.
namespace FilePlatform {

// Size and modification time as the file system reports them now; a null
// stamp when the file does not exist.
FileStamp stampOf(const QString& path);

// True for a regular file (after following links). Devices, FIFOs and sockets
// are refused before anything is read from them, since reading one may block
// for ever.
bool isRegularFile(const QString& path);

// Owner, group and mode of an existing file, kept across a save that
// replaces the file by a new one.
struct Ownership {
    bool known = false;
    unsigned owner = 0;
    unsigned group = 0;
    unsigned mode = 0;
    unsigned links = 1;
};
Ownership ownershipOf(const QString& path);
// Gives the file back the owner, group and mode (setgid and sticky bits too)
// where the user may; what the system refuses is left as it is.
void restoreOwnership(const QString& path, const Ownership& ownership);

} // namespace FilePlatform
