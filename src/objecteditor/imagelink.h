#pragma once

#include <QString>

#include <optional>

// What an image's SRC says for a page: the image's path relative to the
// page's folder ("img/b.gif", "../b.gif"; the bare name beside the page).
// An untitled page has no folder yet, so it gets the bare name alone.
// Nothing when the image path names no file.
std::optional<QString> imageLinkPath(const QString& pageFile, const QString& imageFile);

// The folder in which the image dialog opens: the page's own, or the given
// fallback for an untitled page.
QString imageDialogFolder(const QString& pageFile, const QString& fallback);
