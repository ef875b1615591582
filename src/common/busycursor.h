#pragma once

#include <QCursor>
#include <QGuiApplication>

// The hourglass pointer for the life of the guard. Keep it off any message
// box: a waiting question must not show a busy pointer. Without a GUI
// application (tests of the logic) there is no pointer to change.
class BusyCursor {
public:
    BusyCursor()
        : m_active(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (m_active)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor() {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    const bool m_active;
};
