#pragma once

#include <QString>
#include <QStringList>

// What the command line asks the program to do.
struct CommandLine {
    enum class Action {
        Run,     // start (or hand the files to the running program)
        Help,    // print `text` on standard output, exit 0
        Version, // print `text` on standard output, exit 0
        Error,   // print `text` on standard error, exit 2
    };
    Action action = Action::Run;
    // The named files as absolute, cleaned paths, in the order given.
    QStringList files;
    // --new-instance: start a separate program even when one is running.
    bool newInstance = false;
    // The platform named by Qt's own -platform option, if any: part of the
    // display a program belongs to.
    QString platform;
    QString text;
};

// Exit status for a command line the program does not understand.
inline constexpr int CommandLineErrorStatus = 2;

// Reads `arguments` (the program name first, as argv gives them). Relative
// file names are taken from `workingFolder`, the folder the program was
// started in, and file: URLs become local paths. Qt's own options (-platform,
// -style, -session, ...) are accepted and left for QApplication.
CommandLine parseCommandLine(const QStringList& arguments, const QString& workingFolder);

// The absolute, cleaned path of a file named on the command line.
QString absoluteFilePath(const QString& name, const QString& workingFolder);
