// Velmora with the live preview pane shown, its first document holding the
// 65000-byte page. "memory": prints "shown" once the pane shows the page and
// keeps running (preview.sh reads the memory of it and the engine's
// processes). "delay": types a key ROUNDS times, each after the page has
// settled, and prints the time from the key to the pane showing the changed
// page, one figure a line.
#include "common/qtseams.h"
#include "common/settingsstore.h"
#include "dialogs/qtcommondialogbackend.h"
#include "preview/previewpane.h"
#include "shell/applicationsetup.h"
#include "shell/frmmdi.h"

#include "benchpage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QApplication app(argc, argv);
    prepareApplication(app);
    const bool delay = argc > 1 && qstrcmp(argv[1], "delay") == 0;
    const int rounds =
        qEnvironmentVariableIsSet("ROUNDS") ? qEnvironmentVariableIntValue("ROUNDS") : 20;

    QtMessageBoxes messages;
    QtCommonDialogBackend dialogs;
    QtLauncher launcher;
    SystemClock clock;
    SettingsStore settings(data.filePath(QStringLiteral("KORVA/Velmora.ini")));
    settings.WritePlacement(QStringLiteral("MainForm"), {"1500", "1500", "12000", "12000"});
    settings.WriteSetting(SettingsKeys::Product, QStringLiteral("PreviewPane"),
                          QStringLiteral("1"));
    const AppServices services{messages, dialogs, launcher, clock, settings};

    frmMDI window(services);
    window.Load();
    auto* editor = window.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    auto* control = window.findChild<PreviewControl*>();
    if (!editor || !control)
        return 1;
    editor->setPlainText(BenchPage::page(65000));
    QTextCursor caret(editor->document()->findBlockByNumber(9));
    editor->setTextCursor(caret);

    QElapsedTimer sinceKey;
    int done = -1;
    auto typeKey = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        sinceKey.start();
        QCoreApplication::sendEvent(editor, &press);
        QCoreApplication::sendEvent(editor, &release);
    };
    QObject::connect(control, &PreviewControl::pageShown, &app, [&] {
        if (done < 0) {
            std::printf("shown\n");
            std::fflush(stdout);
            done = 0;
            if (delay)
                QTimer::singleShot(500, &app, typeKey);
            return;
        }
        if (!delay || !sinceKey.isValid())
            return;
        std::printf("%.1f\n", sinceKey.nsecsElapsed() / 1e6);
        std::fflush(stdout);
        sinceKey.invalidate();
        if (++done >= rounds) {
            // The typed page is modified: closing would ask to save it.
            std::_Exit(0);
        }
        QTimer::singleShot(300, &app, typeKey);
    });
    return app.exec();
}
