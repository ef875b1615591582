// Velmora for the typing benchmark: started as startup_velmora.cpp starts it,
// its first document window holding the page, with colours, line numbers
// and tag marks as the program shows them by default.
#include "common/qtseams.h"
#include "common/settingsstore.h"
#include "dialogs/qtcommondialogbackend.h"
#include "preview/previewpane.h"
#include "shell/applicationsetup.h"
#include "shell/frmmdi.h"

#include "typingwindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char* argv[]) {
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QApplication app(argc, argv);
    prepareApplication(app);

    QtMessageBoxes messages;
    QtCommonDialogBackend dialogs;
    QtLauncher launcher;
    SystemClock clock;
    SettingsStore settings(data.filePath(QStringLiteral("KORVA/Velmora.ini")));
    // 800 x 600 pixels at (100, 100), 15 twips a pixel.
    settings.WritePlacement(QStringLiteral("MainForm"), {"1500", "1500", "9000", "12000"});
    // preview.sh types with the live preview pane shown as well.
    if (qEnvironmentVariableIntValue("VELMORA_BENCH_PANE") == 1)
        settings.WriteSetting(SettingsKeys::Product, QStringLiteral("PreviewPane"),
                              QStringLiteral("1"));
    const AppServices services{messages, dialogs, launcher, clock, settings};

    frmMDI window(services);
    window.Load();
    auto* editor = window.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    if (!editor)
        return 1;
    editor->setPlainText(typingPage(argc, argv));
    if (auto* preview = window.findChild<PreviewControl*>();
        preview && qEnvironmentVariableIntValue("VELMORA_BENCH_PANE") == 1) {
        // The window is told ready once the pane shows the page: the engine
        // arriving changes how the window is drawn (and its native window).
        QEventLoop loop;
        QObject::connect(preview, &PreviewControl::pageShown, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return execTyping(window, *editor);
}
