#include "common/backgroundwork.h"

#include <QtTest>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace {

int niceOfThisThread() {
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

} // namespace

class tst_BackgroundWork : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The background thread gives way; the window's thread keeps its place.
    void onlyTheCallingThreadYields() {
        const int windowThread = niceOfThisThread();
        int background = windowThread;
        std::thread worker([&] {
            yieldToWindowThread();
            yieldToWindowThread(); // a second call lowers it no further
            background = niceOfThisThread();
        });
        worker.join();
        QCOMPARE(background, qMin(windowThread + 10, 19));
        QCOMPARE(niceOfThisThread(), windowThread);
    }
};

QTEST_GUILESS_MAIN(tst_BackgroundWork)
#include "tst_backgroundwork.moc"
