#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// How a second start of the program hands its files to the running one.
//
// One program runs per user and display. It listens on a local socket whose
// name carries the user id and the display; a second start connects, sends
// one message and waits for the one-byte answer before it exits.
//
// The message: a 4-byte big-endian length, then that many bytes of UTF-8
// absolute paths, each ended by a NUL byte (the one byte no path can hold).

namespace HandOver {

// Longest message the running program reads; a longer one is dropped unread.
inline constexpr qsizetype MaxMessageBytes = 1024 * 1024;
// Most files one message may carry.
inline constexpr int MaxFiles = 1000;
// The running program's answer once it has taken the files.
inline constexpr char Accepted = '\x06';

// The socket's full path: in the user's runtime folder when the session has
// one (private to the user), else in the temporary folder. The name holds
// the user id and the display (Wayland display, X display, Qt platform), so
// two displays get two programs. `platform` is a -platform option given on
// the command line, which wins over QT_QPA_PLATFORM.
QString socketPath(uint userId, const QProcessEnvironment& environment,
                   const QString& platform = {});

QByteArray encode(const QStringList& paths);

enum class Status {
    Incomplete, // wait for more bytes
    Complete,   // `paths` holds the message
    Invalid,    // too long, malformed or not UTF-8: drop the connection
};
// Decodes what has arrived so far; fills `paths` only when complete.
Status decode(const QByteArray& received, QStringList& paths);

// The paths worth handing to the main window: absolute paths of files that
// exist, cleaned, in their order; the window's own checks apply after this.
QStringList existingAbsolutePaths(const QStringList& paths);

} // namespace HandOver
