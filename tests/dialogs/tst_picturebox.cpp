#include "dialogs/ctabstrip.h"
#include "dialogs/picturebox.h"
#include "dialogs/picturesurface.h"

#include <QAccessible>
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
        box->setBorder(false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(box->surface()->innerSize(), QSize(60, 40));
        box->surface()->image().setPixel(5, 6, qRgb(255, 0, 0));
        box->surface()->changed();
        QCOMPARE(box->grab().toImage().pixel(5, 6) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);

        // With a border the image sits inside it.
        box->setBorder(true);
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
        other->setFocus();

        QSignalSpy mouse(box, &PictureBox::mouseDown);
        QSignalSpy keys(box, &PictureBox::keyDown);
        QSignalSpy gotFocus(box, &PictureBox::gotFocus);
        QSignalSpy lostFocus(box, &PictureBox::lostFocus);

        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(30, 7));
        QCOMPARE(mouse.size(), 1);
        QCOMPARE(mouse.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
        QCOMPARE(mouse.at(0).at(2).toPointF(), QPointF(29, 6)); // inside the border
        QCOMPARE(gotFocus.size(), 1);

        QTest::keyClick(box, Qt::Key_Right);
        QCOMPARE(keys.size(), 1);
        QCOMPARE(keys.at(0).at(0).toInt(), int(Qt::Key_Right));

        other->setFocus();
        QCOMPARE(lostFocus.size(), 1);
    }

    void tabsAreNamedForScreenReaders() {
        QWidget window;
        auto* box = new PictureBox(&window);
        box->setGeometry(0, 0, 300, 200);
        cTabStrip& strip = SharedTabStrip();
        strip.Clear();
        strip.setPicture(box->surface());
        strip.Add(QStringLiteral("ﾃｰﾌﾞﾙ"));
        strip.Add(QStringLiteral("ﾙｰﾗｰ"));
        strip.setSelectedIndex(1);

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
        strip.Clear();
    }
};

QTEST_MAIN(tst_PictureBox)
#include "tst_picturebox.moc"
