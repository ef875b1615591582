/*
 * Drives the object editor dialog frmStyle with real mouse, key and input-method events under
 * QTest, and checks its opening state, the markup it writes into a QPlainTextEdit on OK, page
 * switching through the shared tab strip, focus order, file browsing and whether its layout fits.
 * Each test builds its own TestServices, a plain text edit as the target and a dialog, then shows
 * it and waits until it is exposed, or active where focus matters, before sending input. The
 * helpers below find named children, type or commit text as a user or an input method would, name
 * the focused control and turn a tab's rectangle from sharedTabStrip() into a click point. The
 * browse tests change the working directory and set it back; the font test restores the
 * application font through a scope guard.
 */
#include "dialogs/ctabstrip.h"
#include "dialogs/picturebox.h"
#include "objecteditor/clickablelabel.h"
#include "objecteditor/frmstyle.h"
#include "testservices.h"

#include <QApplication>
#include <QCheckBox>
#include <QScopeGuard>
#include <QInputMethodEvent>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Searches all descendants by object name and stops the whole run with qFatal rather than
// returning null, so every caller can dereference the result directly.
template <typename T> T* child(QWidget& dialog, const QString& name) {
    T* widget = dialog.findChild<T*>(name);
    if (!widget)
        qFatal("no child %s", qPrintable(name));
    return widget;
}

// Replaces a box's text the way a user does: select all, then type.
void typeInto(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    // QTest::keyClicks with an empty string sends no keys and would leave the selected text in
    // place, so Delete is used to clear the box.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

void typeInto(QComboBox* combo, const QString& text) {
    // Goes through the combo box's own line edit, so it only works on editable combo boxes;
    // lineEdit() is null otherwise.
    typeInto(combo->lineEdit(), text);
}

// Replaces a box's text the way an input method does: select all, then the
// method commits its text at once.
void commitInto(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    // An event carrying only a commit string replaces the selection in one step with no key
    // events, which is how full-width digits arrive from an input method.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
}

// The control that has the focus, by its name: a combo box's own line edit
// counts as the combo box.
QString focusName() {
    QWidget* focus = QApplication::focusWidget();
    // Climbs to the first ancestor that has a name, so the unnamed inner line edit of a combo box
    // reports the combo box; with no focus widget the result is an empty string.
    while (focus && focus->objectName().isEmpty())
        focus = focus->parentWidget();
    return focus ? focus->objectName() : QString();
}

QPoint middleOfTab(int index) {
    const cTabStrip::TabEntry tab = sharedTabStrip().Tab(index);
    // Centre of the tab's rectangle, used as a click position inside picTab; for example Left 10
    // and Width 60 give x = 10 + 30 = 40.
    return QPoint(tab.Left + tab.Width / 2, tab.Top + tab.Height / 2);
}

} // namespace

// The object editor as the user meets it: widgets, tab strip, OK and Cancel.
class tst_frmStyle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensOnTheTablePageInItsOpeningState() {
        TestServices ts;
        QPlainTextEdit edit;
        frmStyle dialog(ts.services, &edit, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QCOMPARE(dialog.windowTitle(), QStringLiteral("ｵﾌﾞｼﾞｪｸﾄｴﾃﾞｨﾀ"));
        QVERIFY(child<PictureBox>(dialog, "picTabSheet0")->isVisible());
        QVERIFY(!child<PictureBox>(dialog, "picTabSheet1")->isVisible());
        QVERIFY(!child<PictureBox>(dialog, "picTabSheet2")->isVisible());
        // The strip has exactly three pages: table, rule and image, in that order as the later
        // tests use them.
        QCOMPARE(sharedTabStrip().Count(), 3);
        QCOMPARE(sharedTabStrip().Tab(2).Caption, QStringLiteral("ｲﾒｰｼﾞ"));

        QCOMPARE(child<QLineEdit>(dialog, "RowValue")->text(), QStringLiteral("3"));
        QCOMPARE(child<QLineEdit>(dialog, "ColValue")->text(), QStringLiteral("3"));
        auto* height = child<QComboBox>(dialog, "cmbSize0");
        QCOMPARE(height->currentText(), QStringLiteral("2"));
        // The height box starts disabled; it is only enabled through its label or its unit, as
        // labelsToggleTheirBoxes shows.
        QVERIFY(!height->isEnabled());
        auto* unit = child<QComboBox>(dialog, "CmbHType0");
        QCOMPARE(unit->count(), 3);
        QCOMPARE(unit->currentText(), QStringLiteral("標準"));
        // Alignment stays disabled while the width unit is "標準".
        QVERIFY(!child<QComboBox>(dialog, "cmbAttribue0")->isEnabled());
        QVERIFY(child<QComboBox>(dialog, "cmbBorder0")->isEnabled());
        QCOMPARE(child<QComboBox>(dialog, "cmbBorder2")->currentText(), QStringLiteral("0"));
        QCOMPARE(child<ClickableLabel>(dialog, "SizeLbl1")->text(), QStringLiteral("縦幅(&H)"));
        QCOMPARE(child<QPushButton>(dialog, "cmdPrev")->text(), QStringLiteral("参照"));

        // Centred on the screen, give or take the window frame.
        const QPoint offset =
            dialog.frameGeometry().center() - dialog.screen()->geometry().center();
        // Allows 8 pixels of combined x and y drift so that window frames of different sizes still
        // count as centred; the message prints the offset when the check fails.
        QVERIFY2(offset.manhattanLength() <= 8,
                 qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
    }

    void okReplacesTheSelectionAsOneUndoStep() {
        TestServices ts;
        QPlainTextEdit edit;
        edit.setPlainText(QStringLiteral("before SEL after"));
        QTextCursor cursor = edit.textCursor();
        // Positions 7 to 10 select exactly "SEL" in "before SEL after".
        cursor.setPosition(7);
        cursor.setPosition(10, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);

        frmStyle dialog(ts.services, &edit, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // One row and two columns give the single TR with two TD cells in the expected markup.
        typeInto(child<QLineEdit>(dialog, "RowValue"), QStringLiteral("1"));
        typeInto(child<QLineEdit>(dialog, "ColValue"), QStringLiteral("2"));
        // A pick from the width unit's list: "%" enables width and alignment.
        auto* widthUnit = child<QComboBox>(dialog, "CmbWType0");
        // Down moves the combo box from its first entry "標準" to the second, "%", and runs the same
        // rule as picking from the list.
        QTest::keyClick(widthUnit, Qt::Key_Down);
        QCOMPARE(widthUnit->currentText(), QStringLiteral("%"));
        auto* width = child<QComboBox>(dialog, "cmbWidth0");
        QVERIFY(width->isEnabled());
        QCOMPARE(width->currentText(), QStringLiteral("100"));
        QCOMPARE(width->count(), 10);
        QVERIFY(child<QComboBox>(dialog, "cmbAttribue0")->isEnabled());
        // Typing 0 is put back to 100 at once; 80 stays.
        typeInto(width, QStringLiteral("0"));
        QCOMPARE(width->currentText(), QStringLiteral("100"));
        // keyClicks types "8" and then "80"; neither step is reset, so 80 stays.
        typeInto(width, QStringLiteral("80"));
        QCOMPARE(width->currentText(), QStringLiteral("80"));
        QTest::keyClicks(child<QLineEdit>(dialog, "TxtCaption0"), QStringLiteral("T"));
        // The label click turns the border box off; the markup then carries a bare BORDER with no
        // value.
        QTest::mouseClick(child<ClickableLabel>(dialog, "BorderLbl0"), Qt::LeftButton);
        QVERIFY(!child<QComboBox>(dialog, "cmbBorder0")->isEnabled());

        QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        // WIDTH carries the unit typed, ALIGN=LEFT comes from the alignment's default value, and
        // each cell holds a placeholder with its row and column numbers.
        const QString markup = QStringLiteral("<TABLE BORDER WIDTH=\"80%\" ALIGN=LEFT>\n"
                                              "<CAPTION>T</CAPTION>\n"
                                              "    <TR>\n"
                                              "        <TD>...1行1列目...</TD>\n"
                                              "        <TD>...1行2列目...</TD>\n"
                                              "    </TR>\n"
                                              "</TABLE>\n");
        QCOMPARE(edit.toPlainText(), QStringLiteral("before ") + markup + QStringLiteral(" after"));
        // The cursor ends just after the inserted markup with nothing selected: 7 plus the
        // markup's length.
        QCOMPARE(edit.textCursor().position(), 7 + markup.size());
        QVERIFY(!edit.textCursor().hasSelection());
        // One undo brings back the original text, so removing "SEL" and inserting the markup form
        // a single edit block.
        edit.undo();
        QCOMPARE(edit.toPlainText(), QStringLiteral("before SEL after"));
    }

    // An input method types digits full-width; the boxes read them as digits.
    void fullWidthDigitsAreRead() {
        TestServices ts;
        QPlainTextEdit edit;
        frmStyle dialog(ts.services, &edit, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* columns = child<QLineEdit>(dialog, "ColValue");
        // Full-width "１２" is stored as plain "12".
        commitInto(columns, QStringLiteral("１２"));
        QCOMPARE(columns->text(), QStringLiteral("12"));
        commitInto(child<QLineEdit>(dialog, "RowValue"), QStringLiteral("１"));
        commitInto(child<QComboBox>(dialog, "cmbBorder0")->lineEdit(), QStringLiteral("５"));
        QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        const QString markup = edit.toPlainText();
        // One row of twelve columns gives twelve cells, and the last cell is numbered row 1,
        // column 12.
        QCOMPARE(markup.count(QStringLiteral("<TD>")), 12);
        QVERIFY2(markup.contains(QStringLiteral("...1行12列目...")), qPrintable(markup));
        QVERIFY2(markup.startsWith(QStringLiteral("<TABLE BORDER=5")), qPrintable(markup));
    }

    void tabStripSwitchesPagesAndOkBuildsThePageShowing() {
        TestServices ts;
        QPlainTextEdit edit;
        edit.setPlainText(QStringLiteral("ab"));
        QTextCursor cursor = edit.textCursor();
        // The cursor sits between "a" and "b" with no selection, so OK inserts the rule there.
        cursor.setPosition(1);
        edit.setTextCursor(cursor);

        frmStyle dialog(ts.services, &edit, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* picTab = child<PictureBox>(dialog, "picTab");

        // Clicking the middle of tab 1 selects the rule page and shows only its sheet.
        QTest::mouseClick(picTab, Qt::LeftButton, Qt::NoModifier, middleOfTab(1));
        QCOMPARE(sharedTabStrip().SelectedIndex(), 1);
        QVERIFY(!child<PictureBox>(dialog, "picTabSheet0")->isVisible());
        QVERIFY(child<PictureBox>(dialog, "picTabSheet1")->isVisible());

        auto* bar = child<PictureBox>(dialog, "picSample");
        // The sample bar is 5 pixels high for the default size 2 and 13 pixels for size 10, that
        // is size plus 3 in both cases.
        QCOMPARE(bar->height(), 5);
        typeInto(child<QComboBox>(dialog, "cmbSize1"), QStringLiteral("10"));
        QCOMPARE(bar->height(), 13);
        // Clearing the size box leaves the bar at its last height rather than shrinking it.
        typeInto(child<QComboBox>(dialog, "cmbSize1"), QString());
        QCOMPARE(bar->height(), 13);
        // The size is typed again so that OK writes SIZE=10.
        typeInto(child<QComboBox>(dialog, "cmbSize1"), QStringLiteral("10"));

        // Not ticked: grey with a border; ticked: black without.
        QCOMPARE(bar->frameShape(), QFrame::Box);
        auto* shade = child<QCheckBox>(dialog, "chkShade");
        // With the box ticked the bar loses its frame and is drawn black; the pixel at 2,2 lies
        // inside the bar.
        QTest::mouseClick(shade, Qt::LeftButton);
        QCOMPARE(bar->frameShape(), QFrame::NoFrame);
        QCOMPARE(bar->grab().toImage().pixelColor(2, 2), QColor(Qt::black));
        // Space on the focused check box toggles it back; the second Space flips it once more
        // before OK.
        QTest::keyClick(shade, Qt::Key_Space);
        QCOMPARE(bar->frameShape(), QFrame::Box);
        QTest::keyClick(shade, Qt::Key_Space);

        // The arrow keys on the tab strip step to the neighbouring page and show only that page's
        // sheet.
        QTest::keyClick(picTab, Qt::Key_Right);
        QVERIFY(child<PictureBox>(dialog, "picTabSheet2")->isVisible());
        QVERIFY(!child<PictureBox>(dialog, "picTabSheet1")->isVisible());
        QTest::keyClick(picTab, Qt::Key_Left);
        QVERIFY(child<PictureBox>(dialog, "picTabSheet1")->isVisible());

        // Enter in a box presses the default button.
        auto* size = child<QComboBox>(dialog, "cmbSize1");
        // Return in a combo box goes to the dialog's default button, which accepts the dialog.
        size->setFocus();
        QTest::keyClick(size, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The rule goes in at position 1, followed by a newline.
        QCOMPARE(edit.toPlainText(), QStringLiteral("a<HR SIZE=10>\nb"));
    }

    // Each row closes the dialog a different way, and every way must reject.
    void closingWithoutOkInsertsNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel button") << "cancel";
        QTest::newRow("escape") << "escape";
        QTest::newRow("close box") << "close";
    }

    void closingWithoutOkInsertsNothing() {
        QFETCH(QString, how);
        TestServices ts;
        QPlainTextEdit edit;
        edit.setPlainText(QStringLiteral("keep"));
        // All the text is selected, so any insertion would have replaced "keep" and changed the
        // text.
        edit.selectAll();
        frmStyle dialog(ts.services, &edit, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (how == QLatin1String("cancel"))
            QTest::mouseClick(child<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(edit.toPlainText(), QStringLiteral("keep"));
        // No undo step is available, so the document was never changed, not merely changed and put
        // back.
        QVERIFY(!edit.document()->isUndoAvailable());
    }

    void browseTakesTheBareNameAndMovesToItsFolder() {
        TestServices ts;
        // The working directory is saved here and restored at the end of the test.
        const QString startDir = QDir::currentPath();
        QVERIFY(QDir(ts.dir.path()).mkpath(QStringLiteral("web/img")));
        const QString folder = ts.path(QStringLiteral("web/img"));
        // With the temporary folder as working directory, the first browse opens there, as the
        // initialDir check below shows.
        QVERIFY(QDir::setCurrent(ts.dir.path()));

        QPlainTextEdit edit;
        frmStyle dialog(ts.services, &edit, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* picTab = child<PictureBox>(dialog, "picTab");
        QTest::mouseClick(picTab, Qt::LeftButton, Qt::NoModifier, middleOfTab(2));
        auto* path = child<QLineEdit>(dialog, "TxtPath");
        auto* browse = child<QPushButton>(dialog, "cmdPrev");

        // Sets the file that the test dialogs hand back for the next open request.
        ts.dialogs.acceptOpen(folder + QStringLiteral("/logo.gif"));
        QTest::mouseClick(browse, Qt::LeftButton);
        // Only the bare file name goes into the path box, and the working directory moves to the
        // image's folder.
        QCOMPARE(path->text(), QStringLiteral("logo.gif"));
        QCOMPARE(QDir::current().canonicalPath(), QDir(folder).canonicalPath());
        QCOMPARE(ts.dialogs.openRequests.size(), 1);
        QCOMPARE(ts.dialogs.openRequests.at(0).title, QStringLiteral("ﾌｧｲﾙを選んで下さい。"));
        QCOMPARE(QDir(ts.dialogs.openRequests.at(0).initialDir).canonicalPath(),
                 QDir(ts.dir.path()).canonicalPath());

        // The next browse starts in that folder; a cancel keeps the path.
        QTest::mouseClick(browse, Qt::LeftButton);
        QCOMPARE(ts.dialogs.openRequests.size(), 2);
        QCOMPARE(QDir(ts.dialogs.openRequests.at(1).initialDir).canonicalPath(),
                 QDir(folder).canonicalPath());
        QCOMPARE(path->text(), QStringLiteral("logo.gif"));

        QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        // "上" is the image's default alignment and comes out as ALIGN=TOP; the empty caption gives
        // ALT="".
        QCOMPARE(edit.toPlainText(), QStringLiteral("<IMG SRC=\"logo.gif\" ALIGN=TOP ALT=\"\">"));
        QDir::setCurrent(startDir);
    }

    void browseLinksTheImageFromThePagesFolder_data() {
        QTest::addColumn<QString>("page"); // under the temporary folder; empty: untitled
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("src");
        // Each row gives the page file and the image, both under the temporary folder, and the SRC
        // expected relative to the page's folder.
        QTest::newRow("in a subfolder") << "web/index.html" << "web/img/b.gif" << "img/b.gif";
        QTest::newRow("beside the page") << "web/index.html" << "web/b.gif" << "b.gif";
        QTest::newRow("one folder up") << "web/index.html" << "b.png" << "../b.png";
        // With no page file, the image is linked by its bare name.
        QTest::newRow("untitled page") << "" << "web/img/b.gif" << "b.gif";
    }

    void browseLinksTheImageFromThePagesFolder() {
        QFETCH(QString, page);
        QFETCH(QString, image);
        QFETCH(QString, src);
        TestServices ts;
        QVERIFY(QDir(ts.dir.path()).mkpath(QStringLiteral("web/img")));
        const QString startDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(ts.dir.path()));
        // An empty page row passes a null string, which the dialog treats as an untitled page.
        const QString pageFile = page.isEmpty() ? QString() : ts.path(page);

        QPlainTextEdit edit;
        frmStyle dialog(ts.services, &edit, nullptr);
        // The page file is set before the dialog is shown and before any browse.
        dialog.setPageFile(pageFile);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(child<PictureBox>(dialog, "picTab"), Qt::LeftButton, Qt::NoModifier,
                          middleOfTab(2));
        ts.dialogs.acceptOpen(ts.path(image));
        QTest::mouseClick(child<QPushButton>(dialog, "cmdPrev"), Qt::LeftButton);
        // The working directory is restored before the checks, so a failing check does not leave
        // it changed.
        QDir::setCurrent(startDir);

        QCOMPARE(ts.dialogs.openRequests.size(), 1);
        const auto request = ts.dialogs.openRequests.at(0);
        // The open dialog starts in the page's folder, or in the working directory when the page
        // is untitled.
        const QString opensIn = page.isEmpty() ? ts.dir.path() : ts.path(QStringLiteral("web"));
        QCOMPARE(QDir(request.initialDir).canonicalPath(), QDir(opensIn).canonicalPath());
        // Every image kind the pages use, offered first; the older filters follow.
        QVERIFY(request.filters.size() >= 4);
        // The first filter is matched without regard to case, and its patterns are split on ';'.
        const QString first = request.filters.at(0).patterns.toLower();
        for (const char* kind : {"*.gif", "*.png", "*.jpg", "*.jpeg", "*.webp", "*.svg"})
            QVERIFY2(first.split(u';').contains(QLatin1String(kind)), kind);
        // After the combined filter come separate filters for single kinds, with "*.*" last.
        QCOMPARE(request.filters.at(1).patterns, QStringLiteral("*.Gif"));
        QCOMPARE(request.filters.at(2).patterns, QStringLiteral("*.Jpg"));
        QCOMPARE(request.filters.last().patterns, QStringLiteral("*.*"));

        QCOMPARE(child<QLineEdit>(dialog, "TxtPath")->text(), src);
        QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        QCOMPARE(edit.toPlainText(), QStringLiteral("<IMG SRC=\"%1\" ALIGN=TOP ALT=\"\">").arg(src));
    }

    // Tab goes through the fields of the page showing, then OK and ｷｬﾝｾﾙ.
    void tabOrderPutsTheButtonsLast() {
        TestServices ts;
        QPlainTextEdit edit;
        frmStyle dialog(ts.services, &edit, nullptr);
        dialog.show();
        // The window must be active, or keyboard focus does not move between its controls.
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        child<PictureBox>(dialog, "picTab")->setFocus();
        // The height, width and alignment wait for their units.
        const QStringList order{"picTab",    "ColValue",    "RowValue", "CmbHType0",
                                "CmbWType0", "cmbBorder0",  "TxtCaption0", "cmdOK",
                                "cmdCancel", "picTab"};
        QStringList visited;
        // Records the focused control's name before each Tab, so the last entry, picTab again,
        // shows the focus going round after cmdCancel.
        for (qsizetype i = 0; i < order.size(); ++i) {
            visited.append(focusName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, order);
    }

    // From any control the page keys switch pages, going round at the ends;
    // the focus goes along to the page shown.
    void pageKeysSwitchPagesFromAnyControl() {
        TestServices ts;
        QPlainTextEdit edit;
        frmStyle dialog(ts.services, &edit, nullptr);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        child<QLineEdit>(dialog, "RowValue")->setFocus();

        struct Press {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int page;
        };
        // Ctrl+Tab and Ctrl+PageDown go forward and the others go back; from page 2 forward gives
        // page 0, and from page 0 back gives page 2.
        const QList<Press> presses{
            {Qt::Key_Tab, Qt::ControlModifier, 1},
            {Qt::Key_PageDown, Qt::ControlModifier, 2},
            {Qt::Key_Tab, Qt::ControlModifier, 0},
            // Shift+Tab comes from the keyboard as Backtab.
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
            {Qt::Key_PageUp, Qt::ControlModifier, 1},
            {Qt::Key_PageUp, Qt::ControlModifier, 0},
        };
        for (const Press& press : presses) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            QTest::keyClick(focus, press.key, press.modifiers);
            QCOMPARE(sharedTabStrip().SelectedIndex(), press.page);
            auto* sheet = child<PictureBox>(dialog, "picTabSheet" + QString::number(press.page));
            QVERIFY(sheet->isVisible());
            for (int other = 0; other < 3; ++other) {
                if (other != press.page)
                    QVERIFY(!child<PictureBox>(dialog, "picTabSheet" + QString::number(other))
                                 ->isVisible());
            }
            // The focus must lie inside the sheet now shown; the message names the focused control
            // when it does not.
            QVERIFY2(sheet->isAncestorOf(QApplication::focusWidget()), qPrintable(focusName()));
        }
        // Nothing was typed into the boxes on the way.
        QCOMPARE(child<QLineEdit>(dialog, "RowValue")->text(), QStringLiteral("3"));
    }

    void labelsToggleTheirBoxes() {
        TestServices ts;
        QPlainTextEdit edit;
        frmStyle dialog(ts.services, &edit, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        auto* sizeLbl = child<ClickableLabel>(dialog, "SizeLbl0");
        QCOMPARE(sizeLbl->text(), QStringLiteral("縦幅(&H)"));
        QCOMPARE(sizeLbl->buddy(), child<QComboBox>(dialog, "cmbSize0"));
        // Clicking the height label enables the box, switches its unit to "%" and sets the value
        // to 100.
        QTest::mouseClick(sizeLbl, Qt::LeftButton);
        QVERIFY(child<QComboBox>(dialog, "cmbSize0")->isEnabled());
        QCOMPARE(child<QComboBox>(dialog, "CmbHType0")->currentText(), QStringLiteral("%"));
        QCOMPARE(child<QComboBox>(dialog, "cmbSize0")->currentText(), QStringLiteral("100"));

        // Typing into a unit box a word that is no unit puts "標準" back.
        typeInto(child<QComboBox>(dialog, "CmbHType0"), QStringLiteral("a"));
        QCOMPARE(child<QComboBox>(dialog, "CmbHType0")->currentText(), QStringLiteral("標準"));
        QVERIFY(!child<QComboBox>(dialog, "cmbSize0")->isEnabled());
    }

    // Every control lies whole on its page, every page inside the dialog,
    // whatever the screen's scale (tst_frmstyle_x1_5 and others run this)
    // and however large the desktop's font: the dialog grows for it.
    void nothingIsClipped_data() {
        QTest::addColumn<qreal>("pointSize"); // 0: the default font
        QTest::newRow("default font") << 0.0;
        QTest::newRow("large font") << 15.0;
    }

    void nothingIsClipped() {
        QFETCH(qreal, pointSize);
        const QFont original = QApplication::font();
        // The guard restores the application font even when a check returns from the test early.
        const auto restore = qScopeGuard([&] { QApplication::setFont(original); });
        if (pointSize > 0) {
            QFont large = original;
            large.setPointSizeF(pointSize);
            QApplication::setFont(large);
        }
        TestServices ts;
        QPlainTextEdit edit;
        frmStyle dialog(ts.services, &edit, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Children report their geometry relative to their parent, so the dialog's own rectangle
        // starts at 0,0.
        const QRect dialogRect(QPoint(), dialog.size());
        for (int i = 0; i < 3; ++i) {
            auto* page = child<PictureBox>(dialog, "picTabSheet" + QString::number(i));
            QVERIFY(dialogRect.contains(page->geometry()));
            // Only direct children of each sheet are checked, not the widgets inside them.
            for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (control->objectName() == QLatin1String("picSample"))
                    continue; // the rule's sample bar follows the width typed
                QVERIFY2(QRect(QPoint(), page->size()).contains(control->geometry()),
                         qPrintable(control->objectName()));
            }
        }
        for (const char* name : {"cmdOK", "cmdCancel"}) {
            auto* button = child<QPushButton>(dialog, name);
            QVERIFY(dialogRect.contains(button->geometry()));
            // The caption fits inside the button's frame.
            QVERIFY(button->fontMetrics().horizontalAdvance(button->text().remove(u'&')) <
                    button->width() - 8);
        }
    }

    // Renders every page to PNG files for a look by eye, when asked to.
    void grabPages() {
        // Without the variable the test is skipped, so normal runs write no files.
        const QString folder = qEnvironmentVariable("VELMORA_GRAB_DIR");
        if (folder.isEmpty())
            QSKIP("set VELMORA_GRAB_DIR to render the pages");
        TestServices ts;
        QPlainTextEdit edit;
        frmStyle dialog(ts.services, &edit, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* picTab = child<PictureBox>(dialog, "picTab");
        picTab->setFocus();
        for (int page = 0; page < 3; ++page) {
            QTest::mouseClick(picTab, Qt::LeftButton, Qt::NoModifier, middleOfTab(page));
            // Writes frmstyle-0.png to frmstyle-2.png into that folder, and fails if saving fails.
            QVERIFY(dialog.grab().save(QStringLiteral("%1/frmstyle-%2.png").arg(folder).arg(page)));
        }
    }
};

// QTEST_MAIN creates a full QApplication, which these widget tests need.
QTEST_MAIN(tst_frmStyle)
#include "tst_frmstyle.moc"
