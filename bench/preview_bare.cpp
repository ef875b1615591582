// The reference for preview.sh: a bare QWebEngineView given the same
// 65000-byte page as Shift_JIS bytes. "memory": prints "shown" once the page
// has loaded and keeps running. "delay": gives the page again ROUNDS times,
// one character changed each time, and prints the time from setContent to
// loadFinished, one figure a line.
#include "benchpage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringEncoder>
#include <QTimer>
#include <QWebEngineView>

#include <cstdio>

#include <unistd.h>

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Chromium's sandbox does not start for root; the pane runs without it
    // then too.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    const bool delay = argc > 1 && qstrcmp(argv[1], "delay") == 0;
    const int rounds =
        qEnvironmentVariableIsSet("ROUNDS") ? qEnvironmentVariableIntValue("ROUNDS") : 20;
    QString text = BenchPage::page(65000);
    QStringEncoder encoder("Shift_JIS");

    QWebEngineView view;
    view.resize(480, 560);
    view.show();
    QElapsedTimer sinceGiven;
    int done = -1;
    auto give = [&] {
        text[10] = done % 2 ? u'a' : u'b';
        const QByteArray bytes = encoder.encode(text);
        sinceGiven.start();
        view.setContent(bytes, QStringLiteral("text/html;charset=Shift_JIS"));
    };
    QObject::connect(&view, &QWebEngineView::loadFinished, &app, [&] {
        if (done < 0) {
            std::printf("shown\n");
            std::fflush(stdout);
            done = 0;
            if (delay)
                QTimer::singleShot(500, &app, give);
            return;
        }
        if (!delay)
            return;
        std::printf("%.1f\n", sinceGiven.nsecsElapsed() / 1e6);
        std::fflush(stdout);
        if (++done >= rounds) {
            app.quit();
            return;
        }
        QTimer::singleShot(300, &app, give);
    });
    give();
    return app.exec();
}
