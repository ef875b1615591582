#pragma once

#include "html/pagewindow.h"

// What find in files asks of the program's open documents, answered by the
// program from its document manager (find in files never knows the windows):
// a page open in a window is replaced in its window, and a match shown is
// shown in the page's window.
class OpenPages {
public:
    // The active document window; empty when none is open.
    virtual PageWindow activePage() const = 0;
    // The window that has the file open, by any spelling or link of its
    // path; empty when none has it.
    virtual PageWindow pageOfFile(const QString& path) const = 0;
    // The window of the file: the one that has it, or a new one opened by
    // the rules of the Open dialog (a refused file, with its message, gives
    // an empty one).
    virtual PageWindow openPage(const QString& path) = 0;

protected:
    ~OpenPages() = default;
};
