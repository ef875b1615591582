#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

// Runs the event loop until `window` is on screen, then ends the process at
// once: start-up is measured to the first shown window, without teardown.
inline int execUntilShown(QWidget& window) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&window] {
        if (window.windowHandle() && window.windowHandle()->isExposed())
            ::_exit(0);
    });
    poll.start(0);
    return QApplication::exec();
}
