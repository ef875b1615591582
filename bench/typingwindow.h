#pragma once

#include "benchpage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

// The application of both typing programs. With TYPING_TIMES=1 in the
// environment it prints, for every key, one line "key <ms>": the time from
// the key press reaching the program to the end of the first repaint of the
// window after it (its pixels handed to the window system). That part of a
// key's way is the program's own, free of the X server and the driver.
class TypingApplication : public QApplication {
public:
    TypingApplication(int& argc, char** argv)
        : QApplication(argc, argv)
        , m_report(qEnvironmentVariableIntValue("TYPING_TIMES") == 1) {}

    bool notify(QObject* receiver, QEvent* event) override {
        if (!m_report)
            return QApplication::notify(receiver, event);
        if (event->type() == QEvent::KeyPress && event->spontaneous() && !m_sinceKey.isValid())
            m_sinceKey.start();
        const bool repaint = event->type() == QEvent::UpdateRequest && receiver->isWidgetType() &&
                             static_cast<QWidget*>(receiver)->isWindow();
        const bool handled = QApplication::notify(receiver, event);
        if (repaint && m_sinceKey.isValid()) {
            std::printf("key %.3f\n", double(m_sinceKey.nsecsElapsed()) / 1e6);
            std::fflush(stdout);
            m_sinceKey.invalidate();
        }
        return handled;
    }

private:
    const bool m_report;
    QElapsedTimer m_sinceKey;
};

// What the typing benchmark's driver (typing.sh) needs of a program under
// test: the caret on the tenth line of `text`, a steady caret (a blinking one
// would change the pixels the driver watches), and, once the window is on
// screen, one line on standard output: "ready <window id> <x> <y> <width>
// <height>", the caret's line across the text box in screen pixels.
inline int execTyping(QWidget& window, QPlainTextEdit& editor) {
    QApplication::setCursorFlashTime(0);
    editor.document()->setModified(false);
    QTextCursor caret(editor.document()->findBlockByNumber(9));
    editor.setTextCursor(caret);
    editor.setFocus();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (!window.windowHandle() || !window.windowHandle()->isExposed())
            return;
        poll.stop();
        window.activateWindow();
        const QRect line = editor.cursorRect();
        const QPoint at = editor.viewport()->mapToGlobal(QPoint(0, line.top()));
        std::printf("ready %llu %d %d %d %d\n", static_cast<unsigned long long>(window.winId()),
                    at.x(), at.y(), editor.viewport()->width(), line.height());
        std::fflush(stdout);
    });
    poll.start(0);
    return QApplication::exec();
}

// The page given on the command line: "large" the 65000-byte Japanese page,
// anything else 20 of its lines.
inline QString typingPage(int argc, char* argv[]) {
    if (argc > 1 && qstrcmp(argv[1], "large") == 0)
        return BenchPage::page(65000);
    return BenchPage::Line.repeated(20);
}
