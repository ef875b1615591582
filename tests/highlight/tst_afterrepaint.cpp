#include "highlight/afterrepaint.h"

#include <QTimer>
#include <QWidget>
#include <QtTest>

// Work deferred with AfterRepaint runs after the repaint asked for before it,
// and once for any number of requests.
class tst_AfterRepaint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runsAfterTheRepaint();
};

namespace {

class PaintLog : public QWidget {
public:
    explicit PaintLog(QStringList& log)
        : m_log(log) {}

protected:
    void paintEvent(QPaintEvent*) override { m_log << QStringLiteral("paint"); }

private:
    QStringList& m_log;
};

} // namespace

void tst_AfterRepaint::runsAfterTheRepaint() {
    QStringList log;
    PaintLog widget(log);
    widget.resize(100, 100);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY(log.contains(QStringLiteral("paint")));
    log.clear();

    AfterRepaint later([&log] { log << QStringLiteral("later"); }, &widget);
    widget.update();
    later.request();
    later.request();
    QVERIFY(later.isPending());
    // A zero timer, as used before, would come before the repaint.
    QTimer::singleShot(0, &widget, [&log] { log << QStringLiteral("timer"); });
    QTRY_COMPARE(log, (QStringList{QStringLiteral("timer"), QStringLiteral("paint"),
                                   QStringLiteral("later")}));
    QVERIFY(!later.isPending());
}

QTEST_MAIN(tst_AfterRepaint)
#include "tst_afterrepaint.moc"
