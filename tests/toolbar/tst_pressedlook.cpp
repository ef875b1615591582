/*
 * Drives pressedLookAfter, a function from the current look, one mouse event and the button size
 * to the next look, with scripted rows of events; no widget is involved. Each row starts from the
 * up look and records D or U after every event, so the string of looks must be exactly as long as
 * the event list.
 */
#include "toolbar/pressedlook.h"

#include <QTest>

using Events = QList<ButtonMouseEvent>;
// Registers the event list so it can be a QTest data column.
Q_DECLARE_METATYPE(Events)

namespace {

// The size of a toolbar button picture, used for every row.
constexpr QSize Size(25, 24);

// Presses and releases happen at (10, 10), inside the button; only moves change position. A press
// carries the button pressed, a move carries the buttons held, and a release carries none.
ButtonMouseEvent press(Qt::MouseButton button) {
    return {ButtonMouseEvent::Type::Press, button, QPointF(10, 10)};
}
ButtonMouseEvent move(Qt::MouseButtons held, qreal x, qreal y) {
    return {ButtonMouseEvent::Type::Move, held, QPointF(x, y)};
}
ButtonMouseEvent release() {
    return {ButtonMouseEvent::Type::Release, Qt::NoButton, QPointF(10, 10)};
}

} // namespace

class tst_PressedLook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each event of a row is applied in turn to a button showing its up
    // picture; the expected looks read D for down and U for up.
    void looksFollowTheMouse_data() {
        QTest::addColumn<Events>("events");
        QTest::addColumn<QString>("looks");
        const Qt::MouseButtons left = Qt::LeftButton;
        QTest::newRow("drag off, back on, release")
            << Events{press(Qt::LeftButton), move(left, 40, 10), move(left, 12, 12), release()}
            << QStringLiteral("DUDU");
        QTest::newRow("left edge off, top edge on")
            << Events{press(Qt::LeftButton), move(left, 0, 10), move(left, 5, 0)}
            << QStringLiteral("DUD");
        // These rows pin the edges. x = 0 is off while x = 25 is on, y = 0 and y = 24 are both on,
        // and 25.5, 24.5, -1 and -3 are off.
        QTest::newRow("one past right and bottom still on")
            << Events{press(Qt::LeftButton), move(left, 25, 24), move(left, 25.5, 10),
                      move(left, 10, 24.5)}
            << QStringLiteral("DDUU");
        QTest::newRow("above and left off") << Events{press(Qt::LeftButton), move(left, 10, -1),
                                                      move(left, 12, 12), move(left, -3, 12)}
                                            << QStringLiteral("DUDU");
        // A press with any button shows the down look and a release always shows up. Only a move
        // with the left button alone held changes the look. In the middle-button row the move
        // holds left, so the buttons held during the move decide, not the button that was pressed.
        QTest::newRow("right button shows down, its drag changes nothing")
            << Events{press(Qt::RightButton), move(Qt::RightButton, 40, 10), release()}
            << QStringLiteral("DDU");
        QTest::newRow("left and right held: drag changes nothing")
            << Events{press(Qt::LeftButton), move(Qt::LeftButton | Qt::RightButton, 40, 10)}
            << QStringLiteral("DD");
        QTest::newRow("no button held: a move over the button changes nothing")
            << Events{move(Qt::NoButton, 10, 10)} << QStringLiteral("U");
        QTest::newRow("drag off, release off")
            << Events{press(Qt::MiddleButton), move(left, 40, 10), release()}
            << QStringLiteral("DUU");
    }
    void looksFollowTheMouse() {
        QFETCH(Events, events);
        QFETCH(QString, looks);
        QCOMPARE(events.size(), looks.size());
        bool down = false;
        QString seen;
        for (const ButtonMouseEvent& event : events) {
            // down carries over from one event to the next, as the button's own state would.
            down = pressedLookAfter(down, event, Size);
            seen += down ? u'D' : u'U';
        }
        QCOMPARE(seen, looks);
    }
};

QTEST_GUILESS_MAIN(tst_PressedLook)
#include "tst_pressedlook.moc"
