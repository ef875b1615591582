/*
 * Checks PictureBox as the drawing surface of a cTabStrip: the image it keeps and paints, the size
 * left inside its border, the mouse, key and focus signals it emits in inner coordinates, drawing
 * on a 2 x screen, and the accessibility tree it gives the strip's tabs. Each test builds a window
 * holding the boxes, shows it and waits until it is exposed or active before grabbing pixels or
 * sending input. The strip tests take the shared strip, clear it and point it at the box's surface
 * before adding tabs, so no earlier test's tabs remain.
 */
#include "dialogs/ctabstrip.h"
#include "dialogs/picturebox.h"
#include "dialogs/picturesurface.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

// The picture box as the tab strip's surface: what it shows, what it reports.
class tst_PictureBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsThePersistentImage() {
        QWidget window;
        auto* box = new PictureBox(&window);
        box->setGeometry(10, 10, 60, 40);
        // With the border off, the inner size is the whole widget.
        box->setBorder(false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(box->surface()->innerSize(), QSize(60, 40));
        box->surface()->image().setPixel(5, 6, qRgb(255, 0, 0));
        // The image was edited in place, and changed() reports that edit; the grab below proves
        // the pixel reached the painted widget.
        box->surface()->changed();
        // The masks drop the alpha byte, so only the red, green and blue values are compared.
        QCOMPARE(box->grab().toImage().pixel(5, 6) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);

        // With a border the image sits inside it.
        box->setBorder(true);
        // The border takes one pixel on each side: 60 - 2 = 58 and 40 - 2 = 38.
        QCOMPARE(box->surface()->innerSize(), QSize(58, 38));
    }

    void reportsEventsInInnerCoordinates() {
        QWidget window;
        auto* box = new PictureBox(&window);
        box->setGeometry(10, 10, 100, 50);
        box->setFocusPolicy(Qt::StrongFocus);
        auto* other = new PictureBox(&window);
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(10, 70, 10, 10);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus starts on the other box, so the click below yields exactly one gotFocus and
        // refocusing the other box yields one lostFocus.
        other->setFocus();

        QSignalSpy mouse(box, &PictureBox::mouseDown);
        QSignalSpy keys(box, &PictureBox::keyDown);
        QSignalSpy gotFocus(box, &PictureBox::gotFocus);
        QSignalSpy lostFocus(box, &PictureBox::lostFocus);

        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(30, 7));
        QCOMPARE(mouse.size(), 1);
        QCOMPARE(mouse.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
        // Argument 0 of mouseDown is the button and argument 2 the point; the one-pixel border
        // moves the click at (30, 7) to (29, 6).
        QCOMPARE(mouse.at(0).at(2).toPointF(), QPointF(29, 6)); // inside the border
        QCOMPARE(gotFocus.size(), 1);

        QTest::keyClick(box, Qt::Key_Right);
        QCOMPARE(keys.size(), 1);
        QCOMPARE(keys.at(0).at(0).toInt(), int(Qt::Key_Right));

        other->setFocus();
        QCOMPARE(lostFocus.size(), 1);
    }

    // On a screen at 2 x the strip is drawn with four device pixels to a
    // pixel: the lines as 2 x 2 blocks, the captions at the full resolution,
    // so they differ from the 1 x drawing enlarged. Runs as
    // tst_picturebox_x2 (QT_SCALE_FACTOR=2).
    void tabStripDrawnAtTheScreensResolution() {
        if (qApp->devicePixelRatio() < 2)
            QSKIP("needs a screen at 2 x; tst_picturebox_x2 runs this");
        const QSize size(160, 40);
        QWidget window;
        auto* box = new PictureBox(&window);
        box->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The strip is shared, so it is cleared of tabs left by earlier tests before it is pointed
        // at this box.
        cTabStrip& strip = sharedTabStrip();
        strip.Clear();
        strip.setPicture(box->surface());
        strip.Add(QStringLiteral("ブラウザ"));
        strip.Add(QStringLiteral("フォント"));
        const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // At a ratio of 2 the 160 x 40 box grabs as 320 x 80 device pixels.
        QCOMPARE(shown.size(), size * 2);

        // The same strip drawn at 1 x and enlarged.
        PictureSurface flat(nullptr);
        // The unparented surface copies the box's colours, font and palette, so any difference
        // from the shown strip comes from resolution alone.
        flat.setBackgroundColor(box->surface()->backgroundColor());
        flat.setFont(box->surface()->font());
        flat.setPalette(box->surface()->palette());
        flat.setInnerSize(size);
        flat.clear();
        cTabStrip reference;
        reference.setPicture(&flat);
        reference.Add(QStringLiteral("ブラウザ"));
        reference.Add(QStringLiteral("フォント"));
        // Fast scaling copies each pixel into a uniform 2 x 2 block, which is what the caption
        // check below looks for.
        const QImage enlarged = flat.image().scaled(size * 2, Qt::IgnoreAspectRatio,
                                                    Qt::FastTransformation);
        QVERIFY(shown != enlarged);

        // The frame's lines are the same pixels, each a 2 x 2 block.
        const int bottom = shown.height() - 1;
        for (int x = 0; x < shown.width(); ++x)
            QCOMPARE(shown.pixel(x, bottom), enlarged.pixel(x, bottom));
        // The captions use the device pixels: some 2 x 2 blocks there are not
        // one colour, which an enlarged drawing never has.
        const cTabStrip::TabEntry tab = strip.Tab(1);
        int mixedBlocks = 0;
        for (int y = tab.Top; y < tab.Top + tab.Height; ++y) {
            // Staying four pixels in from each side keeps the tab's edge lines out of the count.
            for (int x = tab.Left + 4; x < tab.Left + tab.Width - 4; ++x) {
                const QRgb first = shown.pixel(2 * x, 2 * y);
                if (shown.pixel(2 * x + 1, 2 * y) != first ||
                    shown.pixel(2 * x, 2 * y + 1) != first ||
                    shown.pixel(2 * x + 1, 2 * y + 1) != first)
                    ++mixedBlocks;
            }
        }
        // The failure message prints the count found.
        QVERIFY2(mixedBlocks > 10, qPrintable(QString::number(mixedBlocks)));
    }

    void tabsAreNamedForScreenReaders() {
        QWidget window;
        auto* box = new PictureBox(&window);
        box->setGeometry(0, 0, 300, 200);
        cTabStrip& strip = sharedTabStrip();
        strip.Clear();
        strip.setPicture(box->surface());
        strip.Add(QStringLiteral("ﾃｰﾌﾞﾙ"));
        strip.Add(QStringLiteral("ﾙｰﾗｰ"));
        strip.setSelectedIndex(1);

        // The box's accessible interface stands for the whole strip, and its children are the tabs
        // in the order they were added.
        QAccessibleInterface* strip11y = QAccessible::queryAccessibleInterface(box);
        QVERIFY(strip11y);
        QCOMPARE(strip11y->role(), QAccessible::PageTabList);
        QCOMPARE(strip11y->childCount(), 2);
        QAccessibleInterface* first = strip11y->child(0);
        QAccessibleInterface* second = strip11y->child(1);
        QCOMPARE(first->text(QAccessible::Name), QStringLiteral("ﾃｰﾌﾞﾙ"));
        QCOMPARE(second->text(QAccessible::Name), QStringLiteral("ﾙｰﾗｰ"));
        QCOMPARE(first->role(), QAccessible::PageTab);
        QVERIFY(!first->state().selected);
        QVERIFY(second->state().selected);
        QCOMPARE(strip11y->indexOfChild(second), 1);
        QCOMPARE(second->parent(), strip11y);
        // Leaves the shared strip empty for whatever uses it next.
        strip.Clear();
    }
};

QTEST_MAIN(tst_PictureBox)
#include "tst_picturebox.moc"
