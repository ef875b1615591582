#pragma once

#include <QString>

#include <optional>

// The bare file name of a path: the text after its last '/' or '\'; nothing
// when the path has neither. Both separators count, so Windows paths kept in
// old settings read the same.
std::optional<QString> bareFileName(const QString& path);
