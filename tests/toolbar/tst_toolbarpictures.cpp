/*
 * Checks the picture built for each button from its motif. For every entry in toolbarButtons, the
 * up and down images must be 25 x 24, carry a one-pixel raised or sunken border, shift the motif
 * one pixel when pressed, and use only the sixteen standard colours. A second test requires that
 * no two up pictures are equal.
 */
#include "toolbar/toolbarbuttons.h"
#include "toolbar/toolbarpictures.h"

#include <QSet>
#include <QTest>

namespace {

// The standard sixteen colours.
const QSet<QRgb> Palette16 = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// The border colours and Face, the light grey the motif sits on.
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Grey = qRgb(128, 128, 128);
constexpr QRgb Face = qRgb(192, 192, 192);

} // namespace

class tst_ToolbarPictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pictures_data() {
        QTest::addColumn<int>("index");
        // One row per button, tagged with its name; the row's index is the one
        // ToolbarPictures::picture takes.
        for (int i = 0; i < toolbarButtons().size(); ++i)
            QTest::newRow(qPrintable(toolbarButtons()[i].name)) << i;
    }
    void pictures() {
        QFETCH(int, index);
        const ToolbarButton& button = toolbarButtons()[index];
        const QImage motif = loadToolbarMotif(button.picture);
        QCOMPARE(motif.size(), QSize(25, 24));

        const QImage up = ToolbarPictures::instance().picture(index, false);
        const QImage down = ToolbarPictures::instance().picture(index, true);
        QCOMPARE(up.size(), QSize(25, 24));
        QCOMPARE(down.size(), QSize(25, 24));

        // Raised: white at the top and left, dark grey at the bottom and
        // right. Sunken: the other way round.
        for (int x = 0; x < 24; ++x) {
            QCOMPARE(up.pixel(x, 0), White);
            QCOMPARE(down.pixel(x, 0), Grey);
        }
        for (int y = 0; y < 23; ++y) {
            QCOMPARE(up.pixel(0, y), White);
            QCOMPARE(down.pixel(0, y), Grey);
        }
        for (int x = 0; x < 25; ++x) {
            QCOMPARE(up.pixel(x, 23), Grey);
            QCOMPARE(down.pixel(x, 23), White);
        }
        for (int y = 0; y < 24; ++y) {
            QCOMPARE(up.pixel(24, y), Grey);
            QCOMPARE(down.pixel(24, y), White);
        }

        // Pressed, the whole motif moves one pixel down and right: the up
        // picture's motif keeps clear of the last inner row and column, and
        // the down picture's first inner row and column are bare face.
        for (int x = 1; x < 24; ++x) {
            QCOMPARE(up.pixel(x, 22), Face);
            QCOMPARE(down.pixel(x, 1), Face);
        }
        for (int y = 1; y < 23; ++y) {
            QCOMPARE(up.pixel(23, y), Face);
            QCOMPARE(down.pixel(1, y), Face);
        }
        int motifPixels = 0;
        // The up picture's inner area, x 1 to 22 and y 1 to 21, must reappear one pixel down and
        // right in the down picture; for example, up (1, 1) equals down (2, 2). More than ten
        // pixels that are not face colour show that the motif is not blank.
        for (int y = 1; y < 22; ++y) {
            for (int x = 1; x < 23; ++x) {
                QCOMPARE(down.pixel(x + 1, y + 1), up.pixel(x, y));
                motifPixels += up.pixel(x, y) != Face;
            }
        }
        QVERIFY(motifPixels > 10);

        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 25; ++x) {
                // Only the up picture is checked against the palette; the message gives the colour
                // in hex and its position.
                QVERIFY2(
                    Palette16.contains(up.pixel(x, y)),
                    qPrintable(
                        QStringLiteral("%1 at %2,%3").arg(up.pixel(x, y), 8, 16).arg(x).arg(y)));
            }
        }
    }

    void motifsDifferFromEachOther() {
        const QList<ToolbarButton>& buttons = toolbarButtons();
        for (int i = 0; i < buttons.size(); ++i) {
            // Starting j at i + 1 compares each pair once, n(n-1)/2 comparisons for n buttons, and
            // the message names the two buttons that look alike.
            for (int j = i + 1; j < buttons.size(); ++j) {
                QVERIFY2(ToolbarPictures::instance().picture(i, false) !=
                             ToolbarPictures::instance().picture(j, false),
                         qPrintable(buttons[i].name + QStringLiteral(" = ") + buttons[j].name));
            }
        }
    }
};

QTEST_GUILESS_MAIN(tst_ToolbarPictures)
#include "tst_toolbarpictures.moc"
