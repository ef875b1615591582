#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs action on the modal window named name as soon as it is shown, from the
// event loop of its exec(). Gives up after a few seconds, so a window that
// never comes fails the test instead of hanging it.
inline void WhenModalShown(const QString& name, std::function<void(QWidget*)> action,
                           QDeadlineTimer deadline = QDeadlineTimer(5000)) {
    QTimer::singleShot(10, qApp, [name, action, deadline] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == name && modal->isVisible()) {
            action(modal);
            return;
        }
        if (!deadline.hasExpired())
            WhenModalShown(name, action, deadline);
    });
}
