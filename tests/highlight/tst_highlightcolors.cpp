/*
 * Tests the colour helpers used for highlighting: the contrast ratio between two colours, the set
 * of colours per token kind and the mark background chosen for a page background, and
 * withContrast, which moves a colour to a minimum contrast. Ratios are compared within 0.01. Every
 * kind's colour must reach 3.0 against both the background and the mark colour and must differ
 * from every other kind's colour.
 */
#include "highlight/highlightcolors.h"

#include <QtTest>

class tst_HighlightColors : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void contrastRatio_data();
    void contrastRatio();
    void everyKindReadable_data();
    void everyKindReadable();
    void readableColoursStayAsTheyAre();
};

void tst_HighlightColors::contrastRatio_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    // 21 and 1 are the two ends of the ratio's range: black on white, and a colour on itself.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same colour") << QColor(0x336699) << QColor(0x336699) << 1.0;
    // Reference figures of the accessibility guidelines' own examples.
    QTest::newRow("#777 on white") << QColor(0x777777) << QColor(Qt::white) << 4.48;
    // The ratio puts the lighter colour on top, so swapping the arguments gives the same figure.
    QTest::newRow("order does not matter") << QColor(Qt::white) << QColor(0x777777) << 4.48;
    QTest::newRow("pure red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
}

void tst_HighlightColors::contrastRatio() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    // The leading :: reaches the free contrastRatio, which this slot's name hides. When the 0.01
    // tolerance is missed, the message shows the actual ratio.
    QVERIFY2(qAbs(::contrastRatio(a, b) - ratio) < 0.01,
             qPrintable(QString::number(::contrastRatio(a, b))));
}

void tst_HighlightColors::everyKindReadable_data() {
    QTest::addColumn<QColor>("background");
    QTest::newRow("white") << QColor(Qt::white);
    QTest::newRow("black") << QColor(Qt::black);
    QTest::newRow("mid-grey") << QColor(0x808080);
    QTest::newRow("navy") << QColor(0x000080);
    QTest::newRow("yellow") << QColor(Qt::yellow);
    // Near where light text starts to read better than dark.
    QTest::newRow("dark grey #767676") << QColor(0x767676);
    QTest::newRow("grey #5a5a5a") << QColor(0x5a5a5a);
    QTest::newRow("teal #008080") << QColor(0x008080);
}

void tst_HighlightColors::everyKindReadable() {
    QFETCH(QColor, background);
    const HighlightColors colors = highlightColorsFor(background);
    const QColor mark = markBackgroundFor(background);
    // The mark background must differ from the page background, or the second contrast check would
    // only repeat the first.
    QVERIFY(mark != background);
    for (int kind = 0; kind < HtmlTokenCount; ++kind) {
        const QColor color = colors[kind];
        // The failure message names the kind's index and its colour in #rrggbb form.
        const QByteArray what = QByteArray::number(kind) + ' ' + color.name().toLatin1();
        QVERIFY2(::contrastRatio(color, background) >= 3.0, what.constData());
        // A colour must stay readable on the mark background too, not only on the plain page.
        QVERIFY2(::contrastRatio(color, mark) >= 3.0, what.constData());
        // Kinds stay apart: no two share a colour.
        for (int other = 0; other < kind; ++other)
            QVERIFY2(colors[other] != color, what.constData());
    }
}

void tst_HighlightColors::readableColoursStayAsTheyAre() {
    // The hand-picked colours already read well on white: nothing is changed.
    const QColor blue(0x0033b3);
    // withContrast returns a colour that already reaches 3.0 as it is.
    QCOMPARE(withContrast(blue, Qt::white, 3.0), blue);
    // A light colour on white is darkened with its hue kept.
    const QColor pale(0x9fc5ff);
    const QColor darker = withContrast(pale, Qt::white, 3.0);
    QVERIFY(::contrastRatio(darker, Qt::white) >= 3.0);
    QVERIFY(::contrastRatio(darker, Qt::white) < 3.3); // no darker than it has to be
    // hslHue is in degrees, so the darkened colour keeps its hue within 2 degrees of the pale one.
    QVERIFY(qAbs(darker.hslHue() - pale.hslHue()) <= 2);
}

// No document is laid out here, so a GUI-less application suffices, unlike the other highlight
// tests.
QTEST_GUILESS_MAIN(tst_HighlightColors)
#include "tst_highlightcolors.moc"
