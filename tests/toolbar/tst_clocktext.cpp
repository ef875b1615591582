/*
 * Checks the clock's text and its ticker with a Japanese default locale. The data rows pin down a
 * 12-hour format with English designators. The ticker test moves a settable clock by hand and
 * expects one textChanged on start and another only once the minute turns.
 */
#include "toolbar/clocktext.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

namespace {

// A clock whose time the test sets directly; the ticker reads now() from it, so the test never
// waits on real minutes.
class SettableClock final : public Clock {
public:
    QDateTime time = QDateTime(QDate(2026, 12, 13), QTime(15, 5, 0));
    QDateTime now() const override { return time; }
};

} // namespace

class tst_ClockText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // A Japanese system's own designators are 午前 and 午後; the clock
        // shows the English ones all the same.
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    }

    // Noon and midnight both read 12, with AM before noon and PM from noon on. Seconds are
    // dropped, so 11:59:59 shows as 11:59 AM. Every expected text ends with one space.
    void text_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("afternoon") << QTime(15, 5) << QStringLiteral("03:05 PM ");
        QTest::newRow("after midnight") << QTime(0, 30) << QStringLiteral("12:30 AM ");
        QTest::newRow("noon") << QTime(12, 0) << QStringLiteral("12:00 PM ");
        QTest::newRow("before noon") << QTime(11, 59, 59) << QStringLiteral("11:59 AM ");
        QTest::newRow("before midnight") << QTime(23, 59) << QStringLiteral("11:59 PM ");
    }
    void text() {
        QFETCH(QTime, time);
        QFETCH(QString, text);
        QCOMPARE(clockText(time), text);
    }

    void tickerShowsTheTimeAndEachNewMinute() {
        SettableClock clock;
        ClockTicker ticker(clock, nullptr);
        QSignalSpy shown(&ticker, &ClockTicker::textChanged);
        ticker.start();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("03:05 PM "));

        clock.time = clock.time.addSecs(30); // 15:05:30: the same minute
        // Waiting gives the ticker's timer time to run while the time is still inside the same
        // minute, so a second signal here would be an extra one.
        QTest::qWait(1200);
        QCOMPARE(shown.size(), 1);
        clock.time = clock.time.addSecs(40); // 15:06:10
        // QTRY_COMPARE keeps the event loop running until the ticker notices 15:06 and emits
        // again.
        QTRY_COMPARE(shown.size(), 2);
        QCOMPARE(shown.at(1).at(0).toString(), QStringLiteral("03:06 PM "));
        QCOMPARE(ticker.text(), QStringLiteral("03:06 PM "));
    }
};

QTEST_GUILESS_MAIN(tst_ClockText)
#include "tst_clocktext.moc"
