/*
 * Checks the preview geometry: the table grid lines ObjectSample::tableGridLines computes in twips
 * from row and column text, the painting of those lines into an image, and the rule bar
 * ObjectEditorModel::ruleBar reports (height, width, left edge, shading) as rule-page fields
 * change. The grid list always begins with the four frame lines. The helpers skip those four and
 * sort the rest into horizontal and vertical lines so each can be checked on its own.
 */
#include "common/twips.h"
#include "objecteditor/objecteditormodel.h"
#include "objecteditor/objectsample.h"

#include <QTest>

namespace {

using F = ObjectField;

// The grid's lines under a heading whose bottom lies at 345 twips.
constexpr int T = 345;

// Keeps the horizontal lines after the frame and gives their y relative to T, so row lines read as
// distances below the heading.
QList<int> rowLines(const QList<QLine>& lines) {
    QList<int> ys;
    for (const QLine& line : lines.mid(4)) {
        if (line.y1() == line.y2())
            ys << line.y1() - T;
    }
    return ys;
}

// Keeps the vertical lines after the frame, with their absolute x.
QList<int> columnLines(const QList<QLine>& lines) {
    QList<int> xs;
    for (const QLine& line : lines.mid(4)) {
        if (line.x1() == line.x2())
            xs << line.x1();
    }
    return xs;
}

} // namespace

// The numbers of the table grid and the rule bar.
class tst_ObjectSample : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tableGrid_data() {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QList<int>>("rowYs");
        QTest::addColumn<QList<int>>("columnXs");

        // The frame spans x 300 to 2600 (2300 twips) and y T to T+1200. The row step is round(1200
        // / rows), and a line is drawn under every row, the last included. For 3 rows the step is
        // 400, giving 400, 800 and 1200. Column lines are interior only: round(2300 / 3) = 767
        // gives 1067 and 1834.
        QTest::newRow("3 x 3") << "3"
                               << "3" << QList<int>{400, 800, 1200} << QList<int>{1067, 1834};
        // The column step is rounded before it is multiplied: 2300 / 8 = 287.5 becomes 288, so the
        // lines fall at 300 + 288k, giving 588, 876 and so on up to 2316.
        QTest::newRow("8 columns")
            << "1"
            << "8" << QList<int>{1200} << QList<int>{588, 876, 1164, 1452, 1740, 2028, 2316};
        // 1200 / 19 rounds to a step of 63, so the 19th line sits at 1197, not on the frame's
        // bottom edge.
        QList<int> nineteen;
        for (int k = 1; k <= 19; ++k)
            nineteen << 63 * k;
        QTest::newRow("19 rows") << "19"
                                 << "1" << nineteen << QList<int>{};
        // Row text that yields no usable whole count draws neither row nor column lines, only the
        // frame.
        QTest::newRow("rows empty") << ""
                                    << "3" << QList<int>{} << QList<int>{};
        QTest::newRow("rows 0") << "0"
                                << "3" << QList<int>{} << QList<int>{};
        QTest::newRow("rows 1.5") << "1.5"
                                  << "3" << QList<int>{} << QList<int>{};
        QTest::newRow("columns abc") << "3"
                                     << "abc" << QList<int>{400, 800, 1200} << QList<int>{};
        // Leading digits count, so "2x" gives 2 columns with one line at 300 + 1150 = 1450.
        QTest::newRow("columns 2x") << "1"
                                    << "2x" << QList<int>{1200} << QList<int>{1450};
    }

    void tableGrid() {
        QFETCH(QString, rows);
        QFETCH(QString, columns);
        QFETCH(QList<int>, rowYs);
        QFETCH(QList<int>, columnXs);
        const QList<QLine> lines = ObjectSample::tableGridLines(T, rows, columns);
        // The frame comes first, in the order left, right, top, bottom.
        const QList<QLine> frame{{300, T, 300, T + 1200},
                                 {2600, T, 2600, T + 1200},
                                 {300, T, 2600, T},
                                 {300, T + 1200, 2600, T + 1200}};
        QCOMPARE(lines.mid(0, 4), frame);
        QCOMPARE(rowLines(lines), rowYs);
        QCOMPARE(columnLines(lines), columnXs);
        // The size check rules out any line that is neither a counted row line nor a counted
        // column line.
        QCOMPARE(lines.size(), 4 + rowYs.size() + columnXs.size());
    }

    // The image starts red so that any pixel left unpainted would show. With 2 rows the row line
    // lies at T+600, and probing 3 pixels below it misses that line while still crossing the frame
    // and column line.
    void tableGridIsPaintedInPixels() {
        QImage image(337, 214, QImage::Format_RGB32);
        image.fill(Qt::red);
        ObjectSample::paintTableGrid(image, Qt::white, ObjectSample::tableGridLines(T, "2", "2"));
        const auto x = [](int twips) { return Twips::toPixelsX(twips); };
        const auto black = qRgb(0, 0, 0);
        const int middleY = Twips::toPixelsY(T + 600);
        QCOMPARE(image.pixel(x(300), middleY + 3), black);                // left edge
        QCOMPARE(image.pixel(x(2600), middleY + 3), black);               // right edge
        QCOMPARE(image.pixel(x(1450), middleY + 3), black);               // column line
        QCOMPARE(image.pixel(x(1000), middleY), black);                   // row line
        // A point on no line comes out in the given background colour, so painting first clears
        // the whole image.
        QCOMPARE(image.pixel(x(1000), middleY + 3), qRgb(255, 255, 255)); // cleared
    }

    // The bar height is size + 3 pixels: 2 gives 5, 10 gives 13 and 0 gives 3.
    void ruleBarHeight_data() {
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("height");
        QTest::newRow("2") << "2" << 5;
        QTest::newRow("10") << "10" << 13;
        QTest::newRow("0") << "0" << 3;
        // Kept from before (13): no whole number, or a negative size.
        QTest::newRow("-1") << "-1" << 13;
        QTest::newRow("-2") << "-2" << 13;
        QTest::newRow("empty") << "" << 13;
        QTest::newRow("abc") << "abc" << 13;
        QTest::newRow("2.5") << "2.5" << 13;
        QTest::newRow("-3") << "-3" << 13;
        QTest::newRow("-100") << "-100" << 13;
    }

    void ruleBarHeight() {
        QFETCH(QString, size);
        QFETCH(int, height);
        ObjectEditorModel model(nullptr);
        // The default size of 2 gives 5 pixels.
        QCOMPARE(model.ruleBar().heightPixels, 5);
        // Setting 10 first means a rejected size shows up as the kept 13, not as the default 5.
        model.setText(RulePage, F::Size, QStringLiteral("10"));
        model.setText(RulePage, F::Size, size);
        QCOMPARE(model.ruleBar().heightPixels, height);
    }

    void ruleBarWidthAndPlace_data() {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("alignment");
        QTest::addColumn<int>("barWidth");
        QTest::addColumn<int>("barLeft");

        // Page 5055 wide, strip 5100: (5055 - 560) x v / 100, or 80 x v.
        QTest::newRow("percent 50 centred") << "%"
                                            << "50"
                                            << "中央" << 2248 << 1426;
        // Centred 50%: round(4495 × 50 / 100) = 2248, and the left edge is (5100 − 2248) / 2 =
        // 1426. Right-aligned bars end at 4770, so 100% starts at 4770 − 4495 = 275.
        QTest::newRow("percent 100 right") << "%"
                                           << "100"
                                           << "右" << 4495 << 275;
        // Left-aligned bars start at 230. Two pixels give 80 × 2 = 160 twips.
        QTest::newRow("pixels 2 left") << "ﾋﾟｸｾﾙ"
                                       << "2"
                                       << "左" << 160 << 230;
        // 80 × 16 = 1280, placed so it ends at 4770: 4770 − 1280 = 3490.
        QTest::newRow("pixels 16 right") << "ﾋﾟｸｾﾙ"
                                         << "16"
                                         << "右" << 1280 << 3490;
        // A percent width of 0 is replaced by the full 4495.
        QTest::newRow("percent 0 corrected") << "%"
                                             << "0"
                                             << "左" << 4495 << 230;
    }

    void ruleBarWidthAndPlace() {
        QFETCH(QString, unit);
        QFETCH(QString, width);
        QFETCH(QString, alignment);
        QFETCH(int, barWidth);
        QFETCH(int, barLeft);
        ObjectEditorModel model(nullptr);
        // Gives the page width and the strip width the bar is measured against, as the data
        // comment above lays out.
        model.setRuleBarSpace(5055, 5100);
        model.pick(RulePage, F::WidthUnit, unit);
        model.setText(RulePage, F::Width, width);
        model.pick(RulePage, F::Alignment, alignment);
        QCOMPARE(model.ruleBar().widthTwips, barWidth);
        QCOMPARE(model.ruleBar().leftTwips, barLeft);
    }

    void ruleBarFollowsOnlyTheRulePage() {
        ObjectEditorModel model(nullptr);
        model.setRuleBarSpace(5055, 5100);
        // At opening the bar keeps its drawn size until the rule's width changes.
        QCOMPARE(model.ruleBar().widthTwips, 4000);
        QCOMPARE(model.ruleBar().leftTwips, 230);

        // Width and size edits on the table and image pages leave the bar's width and height
        // unchanged.
        model.pick(TablePage, F::WidthUnit, QStringLiteral("%"));
        model.setText(TablePage, F::Width, QStringLiteral("30"));
        model.pick(ImagePage, F::HeightUnit, QStringLiteral("ﾋﾟｸｾﾙ"));
        model.setText(ImagePage, F::Size, QStringLiteral("30"));
        QCOMPARE(model.ruleBar().widthTwips, 4000);
        QCOMPARE(model.ruleBar().heightPixels, 5);

        // Back to the standard unit from a pixel width of 100: the width text
        // stays "100", yet the bar spans the page again.
        model.pick(RulePage, F::WidthUnit, QStringLiteral("ﾋﾟｸｾﾙ"));
        model.setText(RulePage, F::Width, QStringLiteral("100"));
        // A pixel width is not clamped to the strip: 100 × 80 = 8000 exceeds 5100.
        QCOMPARE(model.ruleBar().widthTwips, 8000);
        model.pick(RulePage, F::WidthUnit, QStringLiteral("標準"));
        QCOMPARE(model.ruleBar().widthTwips, 4495);
        QCOMPARE(model.ruleBar().leftTwips, 230);
    }

    // Shading defaults to off and follows setShaded in both directions.
    void ruleBarLook() {
        ObjectEditorModel model(nullptr);
        QVERIFY(!model.ruleBar().shaded);
        model.setShaded(true);
        QVERIFY(model.ruleBar().shaded);
        model.setShaded(false);
        QVERIFY(!model.ruleBar().shaded);
    }
};

QTEST_GUILESS_MAIN(tst_ObjectSample)
#include "tst_objectsample.moc"
