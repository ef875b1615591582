#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT into a signal on the event loop, so that
// the program can write the copies of its unsaved documents and then end.
//
// The handler only write()s the signal's number to one end of a socketpair;
// a QSocketNotifier on the other end reads it in the event loop. One object
// for the whole program (the handlers are process-wide); the handlers are
// put back to the default when it goes.
//
// Wiring in the main window:
//   auto* signals_ = new TerminationSignals(this);
//   connect(signals_, &TerminationSignals::terminationRequested, this, [this](int signal) {
//       for each open document: document->recoveryKeeper()->writeNow();
//       // Leaves without the save prompts and without store.clear(), so the
//       // copies stay for the next start.
//       QCoreApplication::exit(128 + signal);
//   });
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent);
    ~TerminationSignals() override;

    // False when the handlers could not be installed (no socketpair).
    bool isActive() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void terminationRequested(int signal);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
};
