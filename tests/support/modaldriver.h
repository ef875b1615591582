#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// Closes every modal window still open, the innermost first, so that each
// exec() waiting for one returns.
inline void CloseModalWindows() {
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        // One that refuses to close is hidden, which ends its exec() too.
        if (QApplication::activeModalWidget() == modal)
            modal->hide();
    }
}

// Closes the modal windows at the end of a scope in which the test failed. A
// failed QVERIFY or QCOMPARE returns from a check on a modal window before
// the check could close the window; without this the window's exec() would
// wait until the test runner kills the test.
class CloseModalWindowsOnFailure {
public:
    CloseModalWindowsOnFailure() = default;
    CloseModalWindowsOnFailure(const CloseModalWindowsOnFailure&) = delete;
    CloseModalWindowsOnFailure& operator=(const CloseModalWindowsOnFailure&) = delete;
    ~CloseModalWindowsOnFailure() {
        if (QTest::currentTestFailed())
            CloseModalWindows();
    }
};

namespace ModalDriverDetail {

// The test function and data row running now: a driver serves only the one
// that started it.
inline QByteArray currentTest() {
    return QByteArray(QTest::currentTestFunction()) + '/' + QByteArray(QTest::currentDataTag());
}

inline void poll(const std::function<bool(const QWidget*)>& wanted,
                 const std::function<void(QWidget*)>& action, QDeadlineTimer deadline,
                 QPointer<QWidget> openAtStart, const QByteArray& test) {
    QTimer::singleShot(10, qApp, [=] {
        if (currentTest() != test)
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && wanted(modal)) {
            const CloseModalWindowsOnFailure closeOnFailure;
            action(modal);
            return;
        }
        if (!deadline.hasExpired()) {
            poll(wanted, action, deadline, openAtStart, test);
            return;
        }
        // The wanted window did not come. That alone fails nothing (a test
        // may wait for a window that must not come), but another modal
        // window opened since the start would keep the test waiting.
        if (modal && modal != openAtStart) {
            const QString name = modal->objectName().isEmpty()
                                     ? QString::fromLatin1(modal->metaObject()->className())
                                     : modal->objectName();
            CloseModalWindows();
            QTest::qFail(qPrintable(QStringLiteral("The expected modal window did not come; "
                                                   "\"%1\" came instead")
                                        .arg(name)),
                         __FILE__, __LINE__);
        }
    });
}

} // namespace ModalDriverDetail

// Runs action on the first modal window for which wanted() holds, as soon as
// it is shown, from the event loop of its exec(). When a check in the action
// fails, every modal window is closed, so the test fails at once instead of
// by a time-out. Gives up at the deadline; should another modal window that
// opened meanwhile still be up then, the test fails and that window closes.
inline void WhenModalShown(std::function<bool(const QWidget*)> wanted,
                           std::function<void(QWidget*)> action,
                           QDeadlineTimer deadline = QDeadlineTimer(5000)) {
    ModalDriverDetail::poll(wanted, action, deadline, QApplication::activeModalWidget(),
                            ModalDriverDetail::currentTest());
}

// The same for the modal window whose objectName is name.
inline void WhenModalShown(const QString& name, std::function<void(QWidget*)> action,
                           QDeadlineTimer deadline = QDeadlineTimer(5000)) {
    WhenModalShown([name](const QWidget* modal) { return modal->objectName() == name; },
                   std::move(action), deadline);
}
