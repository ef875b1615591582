/*
 * Checks cTabStrip's layout and drawing by reading pixels back from a PictureSurface image. The
 * fixture builds a 340 x 240 surface with a fixed 12-pixel font and a palette in which each role
 * has its own colour, then adds three tabs, so every pixel tells which role drew it. Layout tests
 * compare tab rectangles in pixels with font metrics and the client area in twips. Drawing tests
 * check the raised selected tab, the page frame and the dotted focus mark. selectionMoves drives
 * setSelectedIndex, KeyDown and MouseDown and detects a full redraw from a marker pixel; Clear and
 * the shared strip are checked last.
 */
#include "common/twips.h"
#include "dialogs/ctabstrip.h"
#include "dialogs/picturesurface.h"

#include <QFontMetricsF>
#include <QTest>

// Drawing needs fonts, hence a GUI application (without widgets).
class tst_cTabStrip : public QObject {
    Q_OBJECT

private:
    // Distinct colours for each system colour, so a pixel tells who drew it.
    static QPalette testPalette() {
        QPalette palette;
        palette.setColor(QPalette::Light, QColor(255, 0, 0));       // highlight
        palette.setColor(QPalette::Shadow, QColor(0, 0, 255));      // dark shadow
        palette.setColor(QPalette::Dark, QColor(0, 160, 0));        // shadow
        palette.setColor(QPalette::ButtonText, QColor(10, 10, 10)); // text, focus dots
        palette.setColor(QPalette::Button, QColor(200, 200, 200));  // face
        return palette;
    }
    // Same colours as the palette, as QRgb values, so they compare directly against image pixels.
    static QRgb highlight() { return qRgb(255, 0, 0); }
    static QRgb darkShadow() { return qRgb(0, 0, 255); }
    static QRgb shadow() { return qRgb(0, 160, 0); }
    static QRgb text() { return qRgb(10, 10, 10); }
    static QRgb face() { return qRgb(200, 200, 200); }

    // A borderless 340 x 240 box at (165, 75) twips-at-96-DPI, like the
    // object editor's, with three tabs and the first selected.
    struct Fixture {
        PictureSurface surface{nullptr};
        cTabStrip strip;
        Fixture() {
            QFont font;
            font.setPixelSize(12);
            surface.setFont(font);
            surface.setPalette(testPalette());
            surface.setBackgroundColor(QColor(200, 200, 200));
            // Inner size in pixels matches the geometry below, which is the position (11, 5) and
            // size 340 x 240 in pixels converted to twips.
            surface.setInnerSize(QSize(340, 240));
            surface.setGeometryTwips(QRect(11 * Twips::perPixelX(), 5 * Twips::perPixelY(),
                                           340 * Twips::perPixelX(), 240 * Twips::perPixelY()));
            // The strip draws onto this surface; each Add lays out a tab and registers its caption
            // as a named area on the surface.
            strip.setPicture(&surface);
            strip.Add(QStringLiteral("ブラウザ"));
            strip.Add(QStringLiteral("ﾕｰｻﾞ登録"));
            strip.Add(QStringLiteral("フォント"));
        }
        // Coordinates are pixels within the surface image, not twips.
        QRgb pixel(int x, int y) const { return surface.image().pixel(x, y); }
        // A dot in the page area, which every full redraw clears.
        void mark() { surface.image().setPixel(170, 150, qRgb(1, 2, 3)); }
        bool redrawn() const { return pixel(170, 150) != qRgb(1, 2, 3); }
        // One pixel below the tab's bottom edge; with Top 2 and Height H that is row H + 3.
        int baseLine(int i) const { return strip.Tab(i).Top + strip.Tab(i).Height + 1; }
    };

private Q_SLOTS:
    void tabsFollowEachOtherOnePixelApart() {
        Fixture f;
        QCOMPARE(f.strip.Count(), 3);
        const QFontMetricsF metrics(f.surface.font());
        // The first tab starts at x 2 and each next one a pixel after the previous right edge;
        // width is the caption's advance plus 16, rounded.
        int expectedLeft = 2;
        for (int i = 0; i < 3; ++i) {
            const cTabStrip::TabEntry tab = f.strip.Tab(i);
            QCOMPARE(tab.Left, expectedLeft);
            QCOMPARE(tab.Top, 2);
            QCOMPARE(tab.Width, qRound(metrics.horizontalAdvance(tab.Caption) + 16));
            QCOMPARE(tab.Height, f.strip.Tab(0).Height);
            expectedLeft = tab.Left + tab.Width + 1;
        }
        // Every tab shares the font height plus 5, rounded.
        QCOMPARE(f.strip.Tab(0).Height, qRound(metrics.height() + 5));
    }

    void clientAreaLiesInsideTheFrameBelowTheBaseLine() {
        Fixture f;
        const int tx = Twips::perPixelX();
        const int ty = Twips::perPixelY();
        // Surface left 11 px plus one frame pixel gives 12; width 340 minus three frame pixels
        // gives 337.
        QCOMPARE(f.strip.ClientLeft(), 12 * tx);
        QCOMPARE(f.strip.ClientWidth(), 337 * tx);
        // One pixel below the base line, two pixels of frame at the bottom.
        QVERIFY(qAbs(f.strip.ClientTop() - (5 + f.baseLine(0) + 1) * ty) <= ty / 2 + 1);
        // Bottom of the client area is the surface top 5 plus height 240 minus the two-pixel
        // bottom frame.
        QVERIFY(qAbs(f.strip.ClientTop() + f.strip.ClientHeight() - (5 + 240 - 2) * ty) <= 1);
    }

    void selectedTabStandsRaisedWithoutBaseLine() {
        Fixture f;
        // The middle tab is selected so both neighbours can be checked.
        f.strip.setSelectedIndex(1);
        const cTabStrip::TabEntry left = f.strip.Tab(0);
        const cTabStrip::TabEntry selected = f.strip.Tab(1);
        const cTabStrip::TabEntry right = f.strip.Tab(2);
        const int base = f.baseLine(1);
        // Left of the caption and between the dots of the focus mark.
        const int inside = selected.Left + 5;

        // Raised: top edge at y 0, no base line under it.
        QCOMPARE(f.pixel(inside, 0), highlight());
        QCOMPARE(f.pixel(inside, 2), face());
        QCOMPARE(f.pixel(inside, base), face());
        // Two pixels left of the raised tab is its highlight edge; on the right, dark shadow lies
        // outermost with shadow one pixel inside.
        QCOMPARE(f.pixel(selected.Left - 2, 10), highlight());
        QCOMPARE(f.pixel(selected.Left + selected.Width + 2, 10), darkShadow());
        QCOMPARE(f.pixel(selected.Left + selected.Width + 1, 10), shadow());
        // The top line stops short of its end point, as LineTo does.
        QCOMPARE(f.pixel(selected.Left + selected.Width, 0), highlight());
        QCOMPARE(f.pixel(selected.Left + selected.Width + 1, 0), face());

        // The neighbours sit two pixels lower, on the base line.
        for (const cTabStrip::TabEntry& tab : {left, right}) {
            const int x = tab.Left + 5;
            QCOMPARE(f.pixel(x, 0), face());
            QCOMPARE(f.pixel(x, 2), highlight());
            QCOMPARE(f.pixel(x, base), highlight());
        }
        // The left neighbour has no shadow on the side the selected tab covers.
        QCOMPARE(f.pixel(left.Left + left.Width, 10), face());
        QCOMPARE(f.pixel(right.Left + right.Width, 10), darkShadow());
        QCOMPARE(f.pixel(right.Left + right.Width - 1, 10), shadow());

        // The page frame.
        QCOMPARE(f.pixel(0, 100), highlight());
        // Bottom and right frame: dark shadow outermost, shadow one pixel inside.
        QCOMPARE(f.pixel(100, 239), darkShadow());
        QCOMPARE(f.pixel(339, 100), darkShadow());
        QCOMPARE(f.pixel(100, 238), shadow());
        QCOMPARE(f.pixel(338, 100), shadow());
        // Past the last tab, the base line is drawn in highlight.
        QCOMPARE(f.pixel(300, f.baseLine(2)), highlight());
    }

    void focusMarkIsDottedAndErasedCompletely() {
        Fixture f;
        const cTabStrip::TabEntry tab = f.strip.Tab(0);
        const int L = tab.Left;
        const int T = tab.Top;
        const int W = tab.Width;
        const int H = tab.Height;
        // The mark is dotted every other pixel: L+2 drawn, L+3 left as face, and the corner at
        // (L+1, T+1) is skipped.
        f.strip.GotFocus();
        QCOMPARE(f.pixel(L + 2, T), text());
        QCOMPARE(f.pixel(L + 3, T), face());
        QCOMPARE(f.pixel(L + 4, T + H - 2), text());
        QCOMPARE(f.pixel(L + 1, T + 2), text());
        QCOMPARE(f.pixel(L + W - 1, T), text());
        QCOMPARE(f.pixel(L + 1, T + 1), face());

        // LostFocus must restore the face colour along all four sides of the dotted rectangle,
        // including the skipped pixels.
        f.strip.LostFocus();
        for (int x = L + 1; x <= L + W - 1; ++x) {
            QCOMPARE(f.pixel(x, T), face());
            QCOMPARE(f.pixel(x, T + H - 2), face());
        }
        for (int y = T; y <= T + H - 2; ++y) {
            QCOMPARE(f.pixel(L + 1, y), face());
            QCOMPARE(f.pixel(L + W - 1, y), face());
        }
    }

    void selectionMoves_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("redrawn");

        // Out-of-range or current indexes change nothing and draw nothing; arrows move one tab and
        // stop at the ends, Shift does not matter, other keys are ignored.
        QTest::newRow("set to current") << 1 << "set 1" << 1 << false;
        QTest::newRow("set to count") << 1 << "set 3" << 1 << false;
        QTest::newRow("set negative") << 1 << "set -1" << 1 << false;
        QTest::newRow("set other") << 1 << "set 2" << 2 << true;
        QTest::newRow("right") << 0 << "right" << 1 << true;
        QTest::newRow("right on last") << 2 << "right" << 2 << false;
        QTest::newRow("left") << 2 << "left" << 1 << true;
        QTest::newRow("left on first") << 0 << "left" << 0 << false;
        QTest::newRow("other key") << 1 << "key" << 1 << false;
        // A left click selects the tab under it, and clicking the selected tab draws nothing. A
        // click on the empty part of the strip keeps the selection but still redraws, and the
        // right button is ignored.
        QTest::newRow("click other tab") << 0 << "click 2" << 2 << true;
        QTest::newRow("click selected tab") << 1 << "click 1" << 1 << false;
        QTest::newRow("click right edge hits left tab") << 1 << "click edge 0" << 0 << true;
        QTest::newRow("click empty strip") << 1 << "click empty" << 1 << true;
        QTest::newRow("right button") << 0 << "right button 2" << 0 << false;
    }

    void selectionMoves() {
        QFETCH(int, start);
        QFETCH(QString, action);
        QFETCH(int, selected);
        QFETCH(bool, redrawn);

        Fixture f;
        f.strip.setSelectedIndex(start);
        // Marked after the starting selection, so only a redraw caused by the action clears the
        // dot.
        f.mark();
        const auto middle = [&](int i) {
            const cTabStrip::TabEntry tab = f.strip.Tab(i);
            return QPointF(tab.Left + tab.Width / 2.0, tab.Top + tab.Height / 2.0);
        };
        if (action.startsWith(QLatin1String("set ")))
            f.strip.setSelectedIndex(action.mid(4).toInt());
        else if (action == QLatin1String("right"))
            f.strip.KeyDown(Qt::Key_Right, Qt::ShiftModifier);
        else if (action == QLatin1String("left"))
            f.strip.KeyDown(Qt::Key_Left, Qt::NoModifier);
        else if (action == QLatin1String("key"))
            f.strip.KeyDown(Qt::Key_Down, Qt::NoModifier);
        else if (action == QLatin1String("click empty"))
            f.strip.MouseDown(Qt::LeftButton, Qt::NoModifier, 330, 5);
        else if (action == QLatin1String("click edge 0")) {
            // Tab 1 starts at tab 0's Left + Width + 1, so this x is the one-pixel gap, which
            // still counts as tab 0.
            const cTabStrip::TabEntry tab = f.strip.Tab(0);
            f.strip.MouseDown(Qt::LeftButton, Qt::NoModifier, tab.Left + tab.Width, 5);
        } else if (action.startsWith(QLatin1String("click "))) {
            const QPointF at = middle(action.mid(6).toInt());
            f.strip.MouseDown(Qt::LeftButton, Qt::NoModifier, at.x(), at.y());
        } else if (action.startsWith(QLatin1String("right button "))) {
            const QPointF at = middle(action.mid(13).toInt());
            f.strip.MouseDown(Qt::RightButton, Qt::NoModifier, at.x(), at.y());
        }
        QCOMPARE(f.strip.SelectedIndex(), selected);
        QCOMPARE(f.redrawn(), redrawn);
        if (redrawn) {
            // Every move ends with the focus mark on the selected tab.
            const cTabStrip::TabEntry tab = f.strip.Tab(selected);
            QCOMPARE(f.pixel(tab.Left + 2, tab.Top), text());
        }
    }

    void clearForgetsThePreviousDialog() {
        Fixture f;
        f.strip.setSelectedIndex(2);
        // Clear empties the strip and resets SelectedIndex to 0.
        f.strip.Clear();
        QCOMPARE(f.strip.Count(), 0);
        QCOMPARE(f.strip.SelectedIndex(), 0);
        // An empty strip takes every request without harm.
        f.strip.KeyDown(Qt::Key_Right, Qt::NoModifier);
        f.strip.MouseDown(Qt::LeftButton, Qt::NoModifier, 10, 10);
        f.strip.GotFocus();
        f.strip.setSelectedIndex(0);
        QCOMPARE(f.strip.SelectedIndex(), 0);
        f.strip.Add(QStringLiteral("ﾃｰﾌﾞﾙ"));
        QCOMPARE(f.strip.Count(), 1);
        // A new first tab starts at x 2 again, and the surface keeps only its caption, so Clear
        // also drops the old named areas.
        QCOMPARE(f.strip.Tab(0).Left, 2);
        QCOMPARE(f.surface.namedAreas().size(), 1);
        QCOMPARE(f.surface.namedAreas().at(0).name, QStringLiteral("ﾃｰﾌﾞﾙ"));
    }

    // Each call to sharedTabStrip returns the same object.
    void sharedStripIsOneObject() { QCOMPARE(&sharedTabStrip(), &sharedTabStrip()); }
};

// The class is declared in this .cpp file, so its moc output is included after QTEST_MAIN.
QTEST_MAIN(tst_cTabStrip)
#include "tst_ctabstrip.moc"
