#pragma once

#include "encoding/textcodec.h"

#include <QDateTime>
#include <QString>

// What the program saw of a file when it last read or wrote it, so that a
// change made behind its back can be noticed before it is overwritten.
struct FileStamp {
    QDateTime modified;
    qint64 size = -1;

    bool isNull() const { return size < 0; }
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// What a titled document keeps of its file: the full path, so that every save
// reaches the file it came from, the file's own form (encoding, byte-order
// mark, line ends), so that saving an unchanged page writes the same bytes,
// and the stamp of the file as last read or written.
struct DocumentFile {
    QString path;
    TextFormat format;
    FileStamp stamp;
    // The file ended its lines in more than one way when it was read; the
    // next save writes them all in format.lineEnd.
    bool mixedLineEnds = false;
};
