#include "highlight/linenumberarea.h"

#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

namespace {

// A text box that lends its viewport margin, as the document's text box does.
class GutterTextBox : public QPlainTextEdit, public GutterHost {
public:
    GutterTextBox() { setLineWrapMode(NoWrap); }
    void setGutterWidth(int width) override { setViewportMargins(width, 0, 0, 0); }
};

QString lines(int count) {
    QStringList text;
    for (int i = 1; i <= count; ++i)
        text << QStringLiteral("<P>%1行目</P>").arg(i);
    return text.join(u'\n');
}

} // namespace

class tst_LineNumberArea : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void widthFollowsLineCount();
    void hiddenGivesRoomBack();
    void followsFontAndScrolling();
    void numbersBesideTheirLines();
    void typingInALineLeavesTheNumbers();
};

void tst_LineNumberArea::widthFollowsLineCount() {
    GutterTextBox text;
    auto* gutter = new LineNumberArea(&text, text);
    text.resize(400, 300);
    text.show();
    QVERIFY(QTest::qWaitForWindowExposed(&text));

    text.setPlainText(lines(999));
    const int threeDigits = gutter->width();
    QVERIFY(threeDigits > 0);
    QCOMPARE(text.viewport()->geometry().left(), text.contentsRect().left() + threeDigits);
    QCOMPARE(gutter->geometry().left(), text.contentsRect().left());
    QCOMPARE(gutter->height(), text.contentsRect().height());

    // Fewer lines keep the room of three digits: the text does not jump.
    text.setPlainText(lines(1));
    QCOMPARE(gutter->width(), threeDigits);

    // The line that makes a fourth digit, typed at the end, widens the gutter.
    text.setPlainText(lines(999));
    text.moveCursor(QTextCursor::End);
    QTest::keyClick(&text, Qt::Key_Return);
    QCOMPARE(text.blockCount(), 1000);
    const int fourDigits = gutter->width();
    QVERIFY(fourDigits > threeDigits);
    QCOMPARE(text.viewport()->geometry().left(), text.contentsRect().left() + fourDigits);

    text.setPlainText(lines(10000));
    QVERIFY(gutter->width() > fourDigits);

    // Undo back to fewer lines narrows it again.
    text.setPlainText(lines(999));
    text.moveCursor(QTextCursor::End);
    QTest::keyClick(&text, Qt::Key_Return);
    text.undo();
    QCOMPARE(gutter->width(), threeDigits);
}

void tst_LineNumberArea::hiddenGivesRoomBack() {
    GutterTextBox text;
    auto* gutter = new LineNumberArea(&text, text);
    text.setPlainText(lines(50));
    text.resize(400, 300);
    text.show();
    QVERIFY(QTest::qWaitForWindowExposed(&text));
    const int left = text.contentsRect().left();
    QVERIFY(gutter->isVisible());

    gutter->setVisible(false);
    QVERIFY(!gutter->isVisible());
    QCOMPARE(text.viewport()->geometry().left(), left);
    // Lines added while hidden are counted when it comes back.
    text.setPlainText(lines(5000));
    QCOMPARE(text.viewport()->geometry().left(), left);

    gutter->setVisible(true);
    QVERIFY(gutter->isVisible());
    QCOMPARE(gutter->width(), gutter->widthHint());
    QCOMPARE(text.viewport()->geometry().left(), left + gutter->widthHint());
}

void tst_LineNumberArea::followsFontAndScrolling() {
    GutterTextBox text;
    auto* gutter = new LineNumberArea(&text, text);
    text.setPlainText(lines(300));
    text.resize(400, 300);
    text.show();
    QVERIFY(QTest::qWaitForWindowExposed(&text));

    // The editor font: a larger font makes a wider gutter.
    const int before = gutter->width();
    QFont large = text.font();
    large.setPointSizeF(large.pointSizeF() * 2);
    text.setFont(large);
    QVERIFY(gutter->width() > before);
    QCOMPARE(text.viewport()->geometry().left(), text.contentsRect().left() + gutter->width());

    // Scrolled down, the gutter shows the numbers beside their lines: its
    // picture changes where the text moved, and paints without fault.
    const QImage top = gutter->grab().toImage();
    text.verticalScrollBar()->setValue(100);
    QCoreApplication::processEvents();
    const QImage scrolled = gutter->grab().toImage();
    QVERIFY(top != scrolled);
    // The current line is marked: moving the caret to another visible line
    // changes the picture, though no line was added.
    const int topLine = text.cursorForPosition(QPoint(0, 0)).blockNumber();
    QVERIFY(topLine > 50);
    QTextCursor cursor(text.document()->findBlockByNumber(topLine + 2));
    text.setTextCursor(cursor);
    QCoreApplication::processEvents();
    QVERIFY(gutter->grab().toImage() != scrolled);
}

namespace {

// The rows of an area that hold ink (darker than its corner), as bands from
// top to bottom; a gap of a row inside a glyph do not split a band. The
// bands' middles, in the text box's coordinates.
QList<int> inkBands(const QImage& image, const QRect& area) {
    const int paper = qGray(image.pixel(area.topLeft()));
    QList<std::pair<int, int>> bands;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool ink = false;
        for (int x = area.left(); x <= area.right() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < paper - 60;
        if (!ink)
            continue;
        if (!bands.isEmpty() && y - bands.last().second <= 2)
            bands.last().second = y;
        else
            bands.append({y, y});
    }
    QList<int> middles;
    for (const auto& [top, bottom] : bands)
        middles << (top + bottom) / 2;
    return middles;
}

} // namespace

void tst_LineNumberArea::numbersBesideTheirLines() {
    GutterTextBox text;
    auto* gutter = new LineNumberArea(&text, text);
    text.setPlainText(lines(400));
    text.resize(400, 300);
    text.show();
    QVERIFY(QTest::qWaitForWindowExposed(&text));
    for (const int scrolled : {0, 150}) {
        text.verticalScrollBar()->setValue(scrolled);
        QCoreApplication::processEvents();
        const QImage image = text.grab().toImage();
        // The numbers, and the text of the lines (leaving out the caret's column).
        const QList<int> numbers = inkBands(image, gutter->geometry().adjusted(0, 0, -1, 0));
        const QList<int> texts = inkBands(image, text.viewport()->geometry().adjusted(8, 0, 0, 0));
        QVERIFY(numbers.size() >= 5);
        QCOMPARE(numbers.size(), texts.size());
        for (int i = 0; i < numbers.size(); ++i)
            QVERIFY2(qAbs(numbers[i] - texts[i]) <= 3,
                     qPrintable(QStringLiteral("line %1 of the view at %2, its number at %3")
                                    .arg(i)
                                    .arg(texts[i])
                                    .arg(numbers[i])));
    }
}

namespace {

// What a widget repaints, from the moment it is made.
class PaintProbe : public QObject {
public:
    explicit PaintProbe(QWidget* widget)
        : QObject(widget) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion painted;
};

} // namespace

// Keys typed within a line change no number: the gutter is left alone, so a
// key repaints the line and nothing beside it. A new line moves the numbers
// below it, and those are painted again.
void tst_LineNumberArea::typingInALineLeavesTheNumbers() {
    GutterTextBox text;
    auto* gutter = new LineNumberArea(&text, text);
    text.setPlainText(lines(40));
    text.resize(400, 300);
    text.show();
    QVERIFY(QTest::qWaitForWindowExposed(&text));
    QTextCursor cursor(text.document()->findBlockByNumber(2));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 4);
    text.setTextCursor(cursor);
    QCoreApplication::processEvents();

    auto* probe = new PaintProbe(gutter);
    QTest::keyClicks(&text, QStringLiteral("abc"));
    QTest::keyClick(&text, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    QVERIFY(probe->painted.isEmpty());

    QTest::keyClick(&text, Qt::Key_Return);
    QCoreApplication::processEvents();
    const int lineBelow = text.cursorRect().center().y() + text.cursorRect().height() * 3;
    QVERIFY(probe->painted.contains(QPoint(1, lineBelow)));

    // A line added at the end of a short page: its number comes with it.
    text.setPlainText(lines(3));
    text.moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
    probe->painted = QRegion();
    QTest::keyClick(&text, Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(probe->painted.contains(QPoint(1, text.cursorRect().center().y())));
}

QTEST_MAIN(tst_LineNumberArea)
#include "tst_linenumberarea.moc"
