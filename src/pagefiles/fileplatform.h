#pragma once

#include "html/documentfile.h"

#include <QString>

class QFileDevice;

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

// Reads a regular file whole into bytes (reusing its memory) and gives its
// stamp as of the read, with one opening of the file: a FIFO or device is
// opened without waiting and let go unread. False when it is no regular file
// or cannot be read.
bool readRegularFile(const QString& path, QByteArray& bytes, FileStamp& stamp);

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

// Makes the open file size bytes long (when it is shorter) with room taken
// on the disc for every byte, so that writing up to that size cannot stop
// half-way for want of room. An empty text when done; else the system's
// reason (a full disc, a size limit) and the file as long as before.
QString reserveSpace(QFileDevice& file, qint64 size);

} // namespace FilePlatform
