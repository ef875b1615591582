#pragma once

#include <QString>
#include <QStringList>

// Seam: starting other programs. Arguments travel as a list, never through a
// shell, so a path cannot change what is run.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    // A file's path, or a web address such as "https://...".
    virtual bool openWithAssociatedProgram(const QString& path) = 0;
};
