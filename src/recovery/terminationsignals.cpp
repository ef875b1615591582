/*
 * Installs process-wide handlers for SIGTERM, SIGHUP and SIGINT that pass each signal's number
 * through a file-static socket pair to readSignal. readSignal runs on the Qt event loop and emits
 * terminationRequested. The destructor restores default handling before it closes both sockets.
 */
#include "recovery/terminationsignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// [0] is written by the handler, [1] read by the notifier.
int signalSockets[2] = {-1, -1};
constexpr int HandledSignals[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void onTerminationSignal(int signal) {
    // Only async-signal-safe calls here; errno is the interrupted code's.
    const int savedErrno = errno;
    // Each handled signal number is small enough for one byte, and readSignal widens it back to
    // int.
    const char number = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &number, 1);
    errno = savedErrno;
}
#endif

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent) {
#ifdef Q_OS_UNIX
    // On failure no handler is installed and m_notifier stays null, so isActive reports false.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0)
        return;
    m_notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    // The handlers are installed only after the sockets exist, so the handler never writes to -1.
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : HandledSignals)
        ::sigaction(signal, &action, nullptr);
#endif
}

TerminationSignals::~TerminationSignals() {
#ifdef Q_OS_UNIX
    if (!m_notifier)
        return;
    for (int signal : HandledSignals)
        ::signal(signal, SIG_DFL);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(signalSockets[0]);
    ::close(signalSockets[1]);
    signalSockets[0] = signalSockets[1] = -1;
#endif
}

void TerminationSignals::readSignal() {
#ifdef Q_OS_UNIX
    char number = 0;
    if (::read(signalSockets[1], &number, 1) == 1)
        Q_EMIT terminationRequested(int(number));
#endif
}
