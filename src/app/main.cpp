#include "common/qtseams.h"
#include "common/settingsstore.h"
#include "dialogs/qtcommondialogbackend.h"
#include "instance/commandline.h"
#include "instance/handover.h"
#include "instance/instanceserver.h"
#include "shell/applicationsetup.h"
#include "shell/frmmdi.h"

#include <QApplication>
#include <QDir>
#include <QProcessEnvironment>

#include <cstdio>
#include <unistd.h>

namespace {

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

QStringList argumentList(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

int main(int argc, char* argv[]) {
    // The command line is read, and the files handed to a running program,
    // before anything of the window system is loaded: a second start must
    // cost next to nothing.
    const CommandLine commandLine = parseCommandLine(argumentList(argc, argv), QDir::currentPath());
    switch (commandLine.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        print(stdout, commandLine.text);
        return 0;
    case CommandLine::Action::Error:
        print(stderr, commandLine.text);
        return CommandLineErrorStatus;
    case CommandLine::Action::Run:
        break;
    }

    const QString socketPath = HandOver::socketPath(
        ::getuid(), QProcessEnvironment::systemEnvironment(), commandLine.platform);
    if (!commandLine.newInstance) {
        switch (handOverFiles(socketPath, commandLine.files)) {
        case HandOverResult::Delivered:
            return 0;
        case HandOverResult::NoAnswer:
            print(stderr, QStringLiteral("velmora: the running Velmora does not answer; "
                                         "--new-instance starts a separate one.\n"));
            return 1;
        case HandOverResult::NoProgram:
            break;
        }
    }

    QApplication app(argc, argv);

    InstanceServer server(&app);
    // Another start may have come up since the first try; then it takes the
    // files. A program that cannot listen still runs, on its own.
    if (!commandLine.newInstance && !server.listen(socketPath) &&
        handOverFiles(socketPath, commandLine.files) == HandOverResult::Delivered)
        return 0;

    prepareApplication(app);

    QtMessageBoxes messages;
    QtCommonDialogBackend dialogs;
    QtLauncher launcher;
    SystemClock clock;
    SettingsStore settings;
    const AppServices services{messages, dialogs, launcher, clock, settings};

    frmMDI window(services);
    QObject::connect(&server, &InstanceServer::filesReceived, &window,
                     [&window](const QStringList& paths) {
                         window.openFiles(paths);
                         // A start without files brings the window to the front.
                         if (paths.isEmpty()) {
                             if (window.isMinimized())
                                 window.showNormal();
                             window.raise();
                             window.activateWindow();
                         }
                     });
    window.watchTerminationSignals();
    window.Load(commandLine.files);
    window.offerRecovery();
    if (const std::optional<int> status = window.terminationStatus())
        return *status;
    return QApplication::exec();
}
