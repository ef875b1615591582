#pragma once

#include <QString>

// A menu caption for a full path, at most 50 columns wide (see DisplayWidth).
// A path that fits comes back unchanged. Otherwise the root stays, the file
// name keeps as much as it can, and the folders between are kept whole while
// there is room, cut to a share of the width and marked with "..." when the
// path is deep and the name short against it, cut to the room left beside
// the name when they no longer fit, and dropped when no room is left; the
// caption never passes its 50 columns. Every character of the path
// stands for itself ("*" included, which a Linux file name may hold).
//
// Both path forms are understood, the separator and root taken from the path
// itself: Windows paths ("C:\web\a.html", "\\server\share\a.html"; the root
// is the first three characters) and Linux paths ("/home/aki/a.html"; the
// root is "/").
QString ShortenPath(const QString& path);
