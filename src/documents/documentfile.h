#pragma once

#include "common/textcodec.h"

#include <QString>

// What a titled document keeps of its file: the full path, so that every save
// reaches the file it came from, and the file's own form (encoding, byte-order
// mark, line ends), so that saving an unchanged page writes the same bytes.
struct DocumentFile {
    QString path;
    TextFormat format;
};
