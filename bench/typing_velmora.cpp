// Velmora for the typing benchmark: started as startup_velmora.cpp starts it,
// its first document window holding the page, with colours, line numbers
// and tag marks as the program shows them by default. A second argument
// "checkpane" starts it with the page checker's list shown.
#include "common/qtseams.h"
#include "common/settingsstore.h"
#include "dialogs/qtcommondialogbackend.h"
#include "highlight/viewoptions.h"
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
    TypingApplication app(argc, argv);
    prepareApplication(app);

    QtMessageBoxes messages;
    QtCommonDialogBackend dialogs;
    QtLauncher launcher;
    SystemClock clock;
    SettingsStore settings(data.filePath(QStringLiteral("KORVA/Velmora.ini")));
    // 800 x 600 pixels at (100, 100), 15 twips a pixel; a variant at (900,
    // 100), where the bare program would be, so the two windows never overlap.
    const bool checkPane = argc > 2 && qstrcmp(argv[2], "checkpane") == 0;
    const QString left = checkPane ? QStringLiteral("13500") : QStringLiteral("1500");
    settings.WritePlacement(QStringLiteral("MainForm"), {"1500", left, "9000", "12000"});
    if (checkPane)
        settings.WriteSetting(SettingsKeys::Product, ViewOptions::CheckPaneValue,
                              QStringLiteral("1"));
    // preview.sh types with the live preview pane shown as well.
    if (qEnvironmentVariableIntValue("VELMORA_BENCH_PANE") == 1)
        settings.WriteSetting(SettingsKeys::Product, ViewOptions::PreviewPaneValue,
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
