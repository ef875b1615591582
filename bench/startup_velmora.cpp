// Starts Velmora as the program does (application set-up, the single-instance
// server, recovery, the main window with its first document) and ends the
// process the moment the window is shown on screen: the time from process
// start to a usable window. The window is given the bare program's size
// through its stored placement, so both draw the same area.
#include "common/qtseams.h"
#include "common/settingsstore.h"
#include "dialogs/qtcommondialogbackend.h"
#include "instance/instanceserver.h"
#include "shell/applicationsetup.h"
#include "shell/frmmdi.h"

#include "execuntilshown.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

int main(int argc, char* argv[]) {
    // Recovery copies and the settings of this run only.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QApplication app(argc, argv);
    InstanceServer server(&app);
    server.listen(data.filePath(QStringLiteral("velmora.socket")));
    prepareApplication(app);

    QtMessageBoxes messages;
    QtCommonDialogBackend dialogs;
    QtLauncher launcher;
    SystemClock clock;
    // 800 x 600 pixels of client area at 15 twips a pixel, written as a user's
    // earlier run left them: the program's own settings writes commit each
    // value to disk, which is no part of starting.
    const QString iniFile = data.filePath(QStringLiteral("KORVA/Velmora.ini"));
    QDir().mkpath(QFileInfo(iniFile).path());
    QFile ini(iniFile);
    if (!ini.open(QIODevice::WriteOnly) ||
        ini.write("[MainForm]\nTop=1500\nLeft=1500\nHeight=9000\nWidth=12000\n") < 0)
        return 1;
    ini.close();
    SettingsStore settings(iniFile);
    const AppServices services{messages, dialogs, launcher, clock, settings};

    frmMDI window(services);
    window.watchTerminationSignals();
    window.Load();
    window.offerRecovery();
    return execUntilShown(window);
}
