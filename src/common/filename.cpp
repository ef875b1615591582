/*
 * Takes the text after whichever separator, slash or backslash, comes last.
 */
#include "common/filename.h"

std::optional<QString> bareFileName(const QString& path) {
    const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    if (separator < 0)
        return std::nullopt;
    return path.mid(separator + 1);
}
