#pragma once

#include "common/clock.h"

#include <QObject>
#include <QString>
#include <QTime>
#include <QTimer>

// The status bar's clock: two-digit hour of the 12-hour clock, two-digit
// minutes, the English designator and a trailing space ("03:05 PM ",
// "12:30 AM "), whatever the user's locale.
QString clockText(QTime time);

// Keeps the clock text current: emits it when started, and again whenever it
// changes. The main window shows it in TimebarBox.
class ClockTicker : public QObject {
    Q_OBJECT
public:
    ClockTicker(const Clock& clock, QObject* parent);

    void start();
    QString text() const { return m_text; }

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    void tick();

    const Clock& m_clock;
    QTimer m_timer{this};
    QString m_text;
};
