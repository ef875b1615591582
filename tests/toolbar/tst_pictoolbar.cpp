/*
 * Exercises the toolbar through its child PictureButtons: their places in twips, hiding of the
 * lower rows, clicks becoming commandRequested signals, hover help in the frmHelp popup, the
 * groove along the top edge and crisp painting at double resolution. The Fixture shows the toolbar
 * as an active window of its own and spies on commandRequested and helpTextChanged, so a test can
 * read the last command or help text emitted. Buttons are found by object name, so names in the
 * tables must match the toolbar's children exactly, case included.
 */
#include "common/twips.h"
#include "toolbar/frmhelp.h"
#include "toolbar/pictoolbar.h"
#include "toolbar/picturebutton.h"
#include "toolbar/toolbarpictures.h"

#include <QDialog>
#include <QEnterEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using Kind = ToolbarCommand::Kind;

namespace QTest {
// Lets QCOMPARE print a ToolbarCommand on a mismatch as the kind's number, a slash and the index;
// QTest frees the qstrdup'd buffer.
template <> char* toString(const ToolbarCommand& command) {
    return qstrdup(QByteArray::number(int(command.kind)) + '/' + QByteArray::number(command.index));
}
} // namespace QTest

namespace {

// The toolbar shown as a window of its own, active, as in the main window.
struct Fixture {
    picToolbar toolbar;
    // Members are built in declaration order, so both spies connect to a fully built toolbar and
    // record everything it emits afterwards.
    QSignalSpy commands{&toolbar, &picToolbar::commandRequested};
    QSignalSpy helpTexts{&toolbar, &picToolbar::helpTextChanged};
    Fixture() {
        // Only the width is set, and the toolbar keeps its own height. Showing, activating and
        // waiting make mouse and enter events reach an active window, as in the main window.
        toolbar.resize(600, toolbar.height());
        toolbar.show();
        toolbar.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&toolbar));
    }
    // Looks a child button up by its object name and asserts that it exists.
    PictureButton* button(const char* name) const {
        auto* found = toolbar.findChild<PictureButton*>(QString::fromLatin1(name));
        Q_ASSERT(found);
        return found;
    }
    // Names of the buttons visible relative to the toolbar, in the order buttons() returns them,
    // so a comparison also checks their order.
    QStringList visibleButtons() const {
        QStringList names;
        for (const PictureButton* b : toolbar.buttons()) {
            if (b->isVisibleTo(&toolbar))
                names.append(b->objectName());
        }
        return names;
    }
    // The first argument of the most recent commandRequested; callers first check that at least
    // one was recorded.
    ToolbarCommand lastCommand() const { return commands.last().at(0).value<ToolbarCommand>(); }
    // The pointer arrives on a button, or leaves it, at a screen position.
    static void enter(QWidget* button, QPoint global) {
        // The event is sent straight to the button instead of moving the real pointer, so the test
        // does not depend on where the cursor is. The local position is passed for both the local
        // and the window position.
        const QPointF local = button->mapFromGlobal(QPointF(global));
        QEnterEvent event(local, local, QPointF(global));
        QCoreApplication::sendEvent(button, &event);
    }
    static void leave(QWidget* button) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(button, &event);
    }
};

// Grabs what the widget paints and converts it to RGB32 before it is compared with the stored
// pictures.
QImage shown(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class tst_picToolbar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Places are in twips from the toolbar's top left, and the second row starts at 450. Most
    // neighbours are 360 twips apart, for example (1470 - 30) / 4 = 360 across style 1 to 5. Style
    // 5 to style 6 is 480, that is 1470 + 480 = 1950, which is why both ends of that step have a
    // row.
    void buttonsSitInTheirPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("twips");
        QTest::newRow("new") << QStringLiteral("imgFileNewButton") << QPoint(30, 45);
        QTest::newRow("open") << QStringLiteral("imgFileOpenButton") << QPoint(390, 45);
        QTest::newRow("print") << QStringLiteral("imgPrintButton") << QPoint(1110, 45);
        QTest::newRow("undo") << QStringLiteral("ImgUndoButton") << QPoint(1590, 45);
        QTest::newRow("find") << QStringLiteral("imgFindButton") << QPoint(3030, 45);
        QTest::newRow("level 1") << QStringLiteral("LvToolButton1") << QPoint(3540, 45);
        QTest::newRow("level 6") << QStringLiteral("LvToolButton6") << QPoint(5340, 45);
        QTest::newRow("list 1") << QStringLiteral("LtToolButton1") << QPoint(5910, 45);
        QTest::newRow("list 6") << QStringLiteral("LtToolButton6") << QPoint(7710, 45);
        QTest::newRow("style 1") << QStringLiteral("PgToolButton1") << QPoint(30, 450);
        QTest::newRow("style 5") << QStringLiteral("PgToolButton5") << QPoint(1470, 450);
        QTest::newRow("style 6") << QStringLiteral("PgToolButton6") << QPoint(1950, 450);
        QTest::newRow("style 12") << QStringLiteral("PgToolButton12") << QPoint(4110, 450);
        QTest::newRow("link 1") << QStringLiteral("LkToolButton1") << QPoint(4575, 450);
        QTest::newRow("link 3") << QStringLiteral("LkToolButton3") << QPoint(5295, 450);
        QTest::newRow("browser 1") << QStringLiteral("PrToolButton1") << QPoint(5760, 450);
        QTest::newRow("preferences") << QStringLiteral("PrToolButton3") << QPoint(6480, 450);
    }
    void buttonsSitInTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QPoint, twips);
        picToolbar toolbar;
        auto* button = toolbar.findChild<PictureButton*>(name);
        QVERIFY(button);
        // Only the top left goes through the twip conversion. The size is always 25 x 24 pixels,
        // the size of a button picture.
        QCOMPARE(button->geometry(),
                 QRect(Twips::toPixelsX(twips.x()), Twips::toPixelsY(twips.y()), 25, 24));
        // The accessible name is the button's help text, and no button listed here may have an
        // empty one.
        QCOMPARE(button->accessibleName(), HelpTextFor(name));
        QVERIFY(!button->accessibleName().isEmpty());
    }

    // Closing the last document and opening one again, twice over.
    void rowsHiddenAndShown() {
        Fixture f;
        const QStringList all = [] {
            QStringList names;
            for (const ToolbarButton& b : toolbarButtons())
                names.append(b.name);
            return names;
        }();
        const QStringList newAndOpen = {QStringLiteral("imgFileNewButton"),
                                        QStringLiteral("imgFileOpenButton")};
        // 855 twips is the toolbar with both rows and 425 twips is the first row alone. With the
        // rows hidden, only the new and open buttons stay visible.
        QCOMPARE(f.toolbar.height(), Twips::toPixelsY(855));
        QCOMPARE(f.visibleButtons(), all);
        // Two rounds show that hiding and showing can repeat with no drift in height or
        // visibility.
        for (int round = 0; round < 2; ++round) {
            f.toolbar.setRowsHidden(true);
            QVERIFY(f.toolbar.rowsHidden());
            QCOMPARE(f.toolbar.height(), Twips::toPixelsY(425));
            QCOMPARE(f.visibleButtons(), newAndOpen);
            f.toolbar.setRowsHidden(false);
            QCOMPARE(f.toolbar.height(), Twips::toPixelsY(855));
            QCOMPARE(f.visibleButtons(), all);
        }
        // With one row, nothing of the second row reaches into the toolbar.
        f.toolbar.setRowsHidden(true);
        // Any button whose top is at or below the one-row height must be hidden, not just clipped
        // by the shorter toolbar. The failure message names the button.
        for (const PictureButton* b : f.toolbar.buttons()) {
            if (b->geometry().top() >= f.toolbar.height())
                QVERIFY2(!b->isVisibleTo(&f.toolbar), qPrintable(b->objectName()));
        }
    }

    void clickAsksForItsCommand_data() {
        QTest::addColumn<QString>("name");
        // The kind is stored as an int so that -1 can mark a button that sends nothing. The index
        // defaults to 0: PrToolButton3 gives Preferences with 0, while PrToolButton1 and 2 give
        // Preview with 1 and 2.
        QTest::addColumn<int>("kind"); // -1: no command
        QTest::addColumn<int>("index");
        auto row = [](const char* name, int kind, int index = 0) {
            QTest::newRow(name) << QString::fromLatin1(name) << kind << index;
        };
        row("imgFileNewButton", int(Kind::New));
        row("imgFileOpenButton", int(Kind::Open));
        row("imgFileSaveButton", int(Kind::Save));
        row("imgPrintButton", -1);
        row("ImgUndoButton", int(Kind::Undo));
        row("imgCutButton", int(Kind::Cut));
        row("imgCopyButton", int(Kind::Copy));
        row("imgPasteButton", int(Kind::Paste));
        row("imgFindButton", int(Kind::Find));
        row("LvToolButton1", int(Kind::Heading), 1);
        row("LvToolButton6", int(Kind::Heading), 6);
        row("LtToolButton1", int(Kind::List), 1);
        row("LtToolButton6", int(Kind::List), 6);
        row("PgToolButton1", int(Kind::Style), 1);
        row("PgToolButton6", int(Kind::Style), 6);
        row("PgToolButton12", int(Kind::Style), 12);
        row("LkToolButton1", int(Kind::Link), 1);
        row("LkToolButton3", int(Kind::Link), 3);
        row("PrToolButton1", int(Kind::Preview), 1);
        row("PrToolButton2", int(Kind::Preview), 2);
        row("PrToolButton3", int(Kind::Preferences));
    }
    void clickAsksForItsCommand() {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(int, index);
        Fixture f;
        PictureButton* button = f.button(qPrintable(name));
        // (12, 12) is inside the 25 x 24 button, so the press and the release both count as over
        // it.
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(12, 12));
        QVERIFY(button->isDown()); // the print button too
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(12, 12));
        QVERIFY(!button->isDown());
        // The print button goes down and comes up like the rest but emits no signal at all.
        if (kind < 0) {
            QCOMPARE(f.commands.size(), 0);
            return;
        }
        QCOMPARE(f.commands.size(), 1);
        // The comparison uses ToolbarCommand's equality, and the toString specialisation above
        // prints both sides if they differ.
        QCOMPARE(f.lastCommand(), (ToolbarCommand{Kind(kind), index}));
    }

    // Press, drag, release: the command runs only when the left button is
    // let go over the button it went down on.
    void commandOnlyWhenReleasedOver_data() {
        QTest::addColumn<Qt::MouseButton>("mouseButton");
        QTest::addColumn<QPoint>("releaseAt");
        QTest::addColumn<bool>("runs");
        QTest::newRow("left, back over") << Qt::LeftButton << QPoint(12, 12) << true;
        QTest::newRow("left, off to the right") << Qt::LeftButton << QPoint(40, 12) << false;
        QTest::newRow("left, off above") << Qt::LeftButton << QPoint(12, -3) << false;
        QTest::newRow("right, over") << Qt::RightButton << QPoint(12, 12) << false;
    }
    void commandOnlyWhenReleasedOver() {
        QFETCH(Qt::MouseButton, mouseButton);
        QFETCH(QPoint, releaseAt);
        QFETCH(bool, runs);
        Fixture f;
        PictureButton* button = f.button("imgCutButton");
        // The button's index selects its pictures in ToolbarPictures, so the painted look can be
        // compared with the exact down and up images.
        const int index = button->buttonIndex();
        QTest::mousePress(button, mouseButton, {}, QPoint(12, 12));
        QVERIFY(button->isDown());
        // While pressed, the button paints exactly its down picture.
        QCOMPARE(shown(button), ToolbarPictures::instance().picture(index, true));
        // x = 40 is past the 25-pixel width, so this move leaves the button.
        QTest::mouseMove(button, QPoint(40, 12));
        // Dragged off with the left button, the button pops up; the right
        // button's drag changes nothing.
        QCOMPARE(button->isDown(), mouseButton != Qt::LeftButton);
        // Moving to the release point before releasing lets a left-button drag come back over the
        // button, as in the row that runs.
        QTest::mouseMove(button, releaseAt);
        QTest::mouseRelease(button, mouseButton, {}, releaseAt);
        QVERIFY(!button->isDown());
        QCOMPARE(shown(button), ToolbarPictures::instance().picture(index, false));
        // The right-button row stays down through its drag and still runs nothing, because only a
        // left-button release sends the command.
        QCOMPARE(f.commands.size(), runs ? 1 : 0);
    }

    // Hover help is driven by sending enter and leave events by hand. helpTextChanged carries the
    // text with a trailing space, while the popup's label shows it without one.
    void hoverShowsHelpNextToThePointer() {
        Fixture f;
        PictureButton* print = f.button("imgPrintButton");
        const QPoint pointer = print->mapToGlobal(QPoint(10, 8));
        Fixture::enter(print, pointer);
        QCOMPARE(f.helpTexts.last().at(0).toString(), QStringLiteral("印刷(まだ使えない) "));
        frmHelp* help = f.toolbar.helpPopup();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->Label1()->text(), QStringLiteral("印刷(まだ使えない)"));
        // The popup's top left is 2 pixels left of and 18 below the pointer: a pointer at (100,
        // 50) puts it at (98, 68). The popup is 4 pixels wider and 2 taller than its label.
        QCOMPARE(help->geometry().topLeft(), pointer + QPoint(-2, 18));
        QCOMPARE(help->size(), help->Label1()->size() + QSize(4, 2));
        // Showing the popup must not take activation away from the toolbar window.
        QCOMPARE(QApplication::activeWindow(), &f.toolbar); // the focus stays

        // Straight from cut onto copy: the text and place follow.
        PictureButton* cut = f.button("imgCutButton");
        PictureButton* copy = f.button("imgCopyButton");
        // Leave and then enter, in the order the window system sends them when the pointer crosses
        // from one button to the next.
        Fixture::leave(print);
        Fixture::enter(cut, cut->mapToGlobal(QPoint(20, 5)));
        Fixture::leave(cut);
        const QPoint onCopy = copy->mapToGlobal(QPoint(3, 5));
        Fixture::enter(copy, onCopy);
        QCOMPARE(f.helpTexts.last().at(0).toString(), QStringLiteral("ｺﾋﾟｰ "));
        QCOMPARE(help->Label1()->text(), QStringLiteral("ｺﾋﾟｰ"));
        QCOMPARE(help->geometry().topLeft(), onCopy + QPoint(-2, 18));
        QVERIFY(help->isVisible());

        // Off the button, onto the toolbar's background.
        Fixture::leave(copy);
        // Leaving a button emits an empty help text and hides the popup.
        QCOMPARE(f.helpTexts.last().at(0).toString(), QString());
        QVERIFY(!help->isVisible());
    }

    // While a modal dialog owned by the toolbar is active, the popup is hidden, and entering
    // another button emits no help text at all.
    void noHelpWhileAModalDialogIsActive() {
        Fixture f;
        PictureButton* cut = f.button("imgCutButton");
        Fixture::enter(cut, cut->mapToGlobal(QPoint(5, 5)));
        QVERIFY(f.toolbar.helpPopup()->isVisible());

        QDialog dialog(&f.toolbar);
        dialog.setModal(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // QTRY_VERIFY waits, because hiding may follow the dialog's activation rather than happen
        // at once.
        QTRY_VERIFY(!f.toolbar.helpPopup()->isVisible());
        // The count so far, so the check below can show that entering copy added nothing.
        const qsizetype texts = f.helpTexts.size();
        PictureButton* copy = f.button("imgCopyButton");
        Fixture::enter(copy, copy->mapToGlobal(QPoint(5, 5)));
        QCOMPARE(f.helpTexts.size(), texts);
        QVERIFY(!f.toolbar.helpPopup()->isVisible());
    }

    // The top three pixel rows form the groove: the palette's Dark colour, then white, then the
    // Button colour. They are read in a column where no button paints.
    void topEdgeIsAGroove() {
        Fixture f;
        const QImage image = shown(&f.toolbar);
        const int x = image.width() - 1; // right of every button
        QCOMPARE(image.pixel(x, 0), f.toolbar.palette().color(QPalette::Dark).rgb());
        QCOMPARE(image.pixel(x, 1), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(x, 2), f.toolbar.palette().color(QPalette::Button).rgb());
    }

    // At twice the resolution every picture pixel is a 2 x 2 block of the
    // same colour: enlarged, never smoothed.
    void doubleResolutionStaysCrisp() {
        // The button renders into a 50 x 48 image with device pixel ratio 2, which is its 25 x 24
        // size in logical pixels. The magenta fill would show through any pixel left unpainted.
        picToolbar toolbar;
        PictureButton* button = toolbar.findChild<PictureButton*>(QStringLiteral("imgFindButton"));
        const QImage picture = ToolbarPictures::instance().picture(button->buttonIndex(), false);
        QImage image(50, 48, QImage::Format_RGB32);
        image.setDevicePixelRatio(2);
        image.fill(Qt::magenta);
        button->render(&image);
        // Image pixel (x, y) must equal picture pixel (x / 2, y / 2). For example, (48, 46) and
        // (49, 47) both map to (24, 23), the picture's last pixel.
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 50; ++x)
                QCOMPARE(image.pixel(x, y), picture.pixel(x / 2, y / 2));
        }
    }
};

// A full application rather than a GUI-less one, since these tests show, activate and grab
// windows.
QTEST_MAIN(tst_picToolbar)
#include "tst_pictoolbar.moc"
