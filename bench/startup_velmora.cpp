// Starts Velmora's main window as the program does and exits as soon as it
// is shown on screen: the time from process start to a usable window.
#include "common/qtseams.h"
#include "dialogs/qtcommondialogbackend.h"
#include "shell/frmmdi.h"
#include "common/settingsstore.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir config;
    QtMessageBoxes messages;
    QtCommonDialogBackend dialogs;
    QtLauncher launcher;
    SystemClock clock;
    SettingsStore settings(config.filePath(QStringLiteral("KORVA/Velmora.ini")));
    const AppServices services{messages, dialogs, launcher, clock, settings};

    frmMDI window(services);
    window.Load();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (window.windowHandle() && window.windowHandle()->isExposed())
            QApplication::quit();
    });
    poll.start(0);
    return QApplication::exec();
}
