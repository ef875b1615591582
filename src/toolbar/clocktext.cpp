/*
 * Turns a time into the status bar's clock text and checks it once a second, emitting only when
 * the text has changed, which in practice is once a minute.
 */
#include "toolbar/clocktext.h"

namespace {

// A new minute shows within this time.
constexpr int TickMilliseconds = 1000;

} // namespace

QString clockText(QTime time) {
    // Hours 0 and 12 both show as 12: 0:30 gives "12:30 AM" and 13:05 gives "01:05 PM".
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3 ")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QLatin1String("AM") : QLatin1String("PM"));
}

ClockTicker::ClockTicker(const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock) {
    m_timer.setInterval(TickMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

void ClockTicker::start() {
    // Clearing the stored text makes the first tick emit even if the text is the same as before.
    m_text.clear();
    tick();
    m_timer.start();
}

void ClockTicker::tick() {
    const QString text = clockText(m_clock.now().time());
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged(m_text);
}
