/*
 * Drives the preferences dialog frmPrep with simulated mouse and key input, using settings and
 * common dialogs supplied by TestServices. It checks what the dialog shows, how its four tab pages
 * are laid out and what it writes to the settings store. Each test builds a fresh TestServices and
 * may seed settings with store. It then constructs the dialog with documentFont, shows it, and
 * waits until it is exposed before touching it. Scripted font, colour and open-file results are
 * queued on ts.dialogs before the button that opens each dialog is clicked, and the requests the
 * dialog made are read back afterwards.
 */
#include "common/settingsstore.h"
#include "common/twips.h"
#include "dialogs/ctabstrip.h"
#include "dialogs/picturebox.h"
#include "preferences/frmprep.h"
#include "testservices.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

using Texts = QMap<QString, QString>;

// Expected in NameTxt when no UserName is stored, and what OK then writes for UserName; it is only
// compared as is.
const QString NotRegistered = QStringLiteral("登録されていません。");
// The four values compared after OK; their order only sets the order of the checks.
const QStringList TextNames{"Browser1", "Browser2", "UserName", "EMailAddress"};
// The field of each text and the page it is on.
const QMap<QString, QPair<QString, int>> FieldOf{{"Browser1", {"BrwPath1", 0}},
                                                 {"Browser2", {"BrwPath2", 0}},
                                                 {"UserName", {"NameTxt", 1}},
                                                 {"EMailAddress", {"EMailTxt", 1}}};

// Finds a child by object name at any depth. A missing name calls qFatal, which ends the whole
// test run instead of failing one test, so a renamed control shows up at once.
template <typename T> T* child(QWidget& dialog, const QString& name) {
    T* widget = dialog.findChild<T*>(name);
    if (!widget)
        qFatal("no child %s", qPrintable(name));
    return widget;
}

// Writes each pair under the product key; an empty map writes nothing.
void store(TestServices& ts, const Texts& values) {
    for (auto it = values.begin(); it != values.end(); ++it)
        ts.settings.WriteSetting(SettingsKeys::Product, it.key(), it.value());
}

// Reads one value back through ts.settings under the same product key that store writes to.
QString stored(const TestServices& ts, const QString& name) {
    return ts.settings.ReadSetting(SettingsKeys::Product, name);
}

// Returns the raw bytes of the settings file so a test can prove nothing at all was written. A
// file that cannot be opened yields the marker text instead, which the browse test compares
// against.
QByteArray settingsFile(const TestServices& ts) {
    QFile file(ts.settings.fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

// Clicks the centre of the tab's rectangle on picTab, as a user would; a tab with Left 100 and
// Width 60 is hit at x 130.
void showPage(frmPrep& dialog, int index) {
    const cTabStrip::TabEntry tab = sharedTabStrip().Tab(index);
    QTest::mouseClick(child<PictureBox>(dialog, "picTab"), Qt::LeftButton, {},
                      QPoint(tab.Left + tab.Width / 2, tab.Top + tab.Height / 2));
}

// Replaces a box's text the way a user does: select all, then type (Japanese
// text arrives whole, as an input method commits it).
void typeInto(QLineEdit* edit, const QString& text) {
    // Selecting first makes the typed text replace the whole old text rather than insert it at the
    // cursor.
    edit->selectAll();
    // An empty text cannot be sent as typed text, so Delete removes the selection instead.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text, Qt::NoModifier);
}

void click(frmPrep& dialog, const QString& button) {
    QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
}

// 9.75 points, dark grey on light yellow: a font no default gives.
EditorFont documentFont() {
    // Arguments follow the EditorFont order that compareSample reads: name, point size, bold,
    // italic, foreground, background. 9.75 is not a whole point, which lets the font test see it
    // rounded.
    return {"IPAPGothic", 9.75, false, true, QColor(0x40, 0x40, 0x40), QColor(0xFF, 0xFF, 0xE0)};
}

// Checks that the sample box txtFont shows its fixed text in every part of the given font: family,
// size, weight and slant, with the two colours in the Text and Base palette roles.
void compareSample(frmPrep& dialog, const EditorFont& font) {
    auto* sample = child<QLineEdit>(dialog, "txtFont");
    QCOMPARE(sample->text(), QStringLiteral("フォント見本"));
    QCOMPARE(sample->font().family(), font.name);
    QCOMPARE(sample->font().pointSizeF(), font.pointSize);
    QCOMPARE(sample->font().bold(), font.bold);
    QCOMPARE(sample->font().italic(), font.italic);
    QCOMPARE(sample->palette().color(QPalette::Text), font.foreColor);
    QCOMPARE(sample->palette().color(QPalette::Base), font.backColor);
}

} // namespace

// The preferences dialog as the user meets it, with the dialogs scripted.
class tst_frmPrep : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the values to store before opening and, per box object name, the text that
    // box must show.
    void opensOnTheBrowserPageWithTheStoredTexts_data() {
        QTest::addColumn<Texts>("settings");
        QTest::addColumn<Texts>("fields"); // object name -> text shown

        // With nothing stored, only the name box shows something: the placeholder, while the other
        // three stay empty.
        QTest::newRow("nothing stored") << Texts{}
                                        << Texts{{"BrwPath1", ""},
                                                 {"BrwPath2", ""},
                                                 {"NameTxt", NotRegistered},
                                                 {"EMailTxt", ""}};
        // A path containing a space and a name containing a space must come through unchanged.
        QTest::newRow("all four stored") << Texts{{"Browser1", "/usr/bin/firefox"},
                                                  {"Browser2", "/opt/My Browser/run"},
                                                  {"UserName", "山田 太郎"},
                                                  {"EMailAddress", "taro@example.jp"}}
                                         << Texts{{"BrwPath1", "/usr/bin/firefox"},
                                                  {"BrwPath2", "/opt/My Browser/run"},
                                                  {"NameTxt", "山田 太郎"},
                                                  {"EMailTxt", "taro@example.jp"}};
    }
    void opensOnTheBrowserPageWithTheStoredTexts() {
        QFETCH(Texts, settings);
        QFETCH(Texts, fields);

        TestServices ts;
        store(ts, settings);
        frmPrep dialog(ts.services, documentFont(), nullptr);
        dialog.show();
        // Geometry and visibility are only settled once the window is exposed, so every test waits
        // here before looking at or clicking anything.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QCOMPARE(dialog.windowTitle(), QStringLiteral("環境設定"));
        for (auto it = fields.begin(); it != fields.end(); ++it)
            QCOMPARE(child<QLineEdit>(dialog, it.key())->text(), it.value());
        // The tabs are read from sharedTabStrip rather than from the dialog; four are expected.
        QCOMPARE(sharedTabStrip().Count(), 4);
        QCOMPARE(sharedTabStrip().Tab(0).Caption, QStringLiteral("ブラウザ"));
        QCOMPARE(sharedTabStrip().Tab(1).Caption, QStringLiteral("ﾕｰｻﾞ登録"));
        QCOMPARE(sharedTabStrip().Tab(2).Caption, QStringLiteral("フォント"));
        QCOMPARE(sharedTabStrip().Tab(3).Caption, QStringLiteral("入力補助"));
        // At opening only the first page is visible.
        QVERIFY(child<PictureBox>(dialog, "picTabSheet0")->isVisible());
        QVERIFY(!child<PictureBox>(dialog, "picTabSheet1")->isVisible());
        QVERIFY(!child<PictureBox>(dialog, "picTabSheet2")->isVisible());
        QVERIFY(!child<PictureBox>(dialog, "picTabSheet3")->isVisible());
        compareSample(dialog, documentFont());

        // Allows up to 8 pixels between the frame centre and the screen centre, summed over x and
        // y; an offset of (3, -5) has length 8 and passes. On failure the message prints the
        // offset.
        const QPoint offset =
            dialog.frameGeometry().center() - dialog.screen()->geometry().center();
        QVERIFY2(offset.manhattanLength() <= 8,
                 qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
    }

    void pagesAreLaidOutTenPixelsApart() {
        TestServices ts;
        frmPrep dialog(ts.services, documentFont(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const auto rect = [&](const char* name) {
            return child<QWidget>(dialog, name)->geometry();
        };
        // g is the gap between stacked controls. QRect::bottom is top plus height minus one, hence
        // the + 1 in each comparison; a label at top 10 and 13 high ends at 22, so the box below
        // must start at 33.
        const int g = 10; // pixels

        // Both browser groups share one layout: label, path box and browse button stacked at the
        // left margin, with the button's right edge on the box's.
        for (const QString n : {"1", "2"}) {
            const QRect label = rect(qPrintable("Brw" + n + "Lbl"));
            const QRect path = rect(qPrintable("BrwPath" + n));
            const QRect find = rect(qPrintable("cmdBrwFind" + n));
            QCOMPARE(label.left(), g);
            QCOMPARE(path.left(), g);
            QCOMPARE(path.top(), label.bottom() + 1 + g);
            QCOMPARE(find.top(), path.bottom() + 1 + g);
            QCOMPARE(find.right(), path.right());
        }
        // The second browser group starts one gap below the first group's button.
        QCOMPARE(rect("Brw1Lbl").top(), g);
        QCOMPARE(rect("Brw2Lbl").top(), rect("cmdBrwFind1").bottom() + 1 + g);
        // On the user page each label sits directly on its box with no gap, and the e-mail pair
        // starts one gap below the name box.
        QCOMPARE(rect("NameLbl").topLeft(), QPoint(g, g));
        QCOMPARE(rect("NameTxt").topLeft(), QPoint(g, rect("NameLbl").bottom() + 1));
        QCOMPARE(rect("EMailLbl").topLeft(), QPoint(g, rect("NameTxt").bottom() + 1 + g));
        QCOMPARE(rect("EMailTxt").topLeft(), QPoint(g, rect("EMailLbl").bottom() + 1));

        // Every control lies whole on its page, every page inside the dialog.
        const QRect dialogRect(QPoint(), dialog.size());
        // The expected size is 5085 by 3945 twips, converted through Twips so the comparison is in
        // pixels.
        QCOMPARE(dialog.size(), QSize(Twips::toPixelsX(5085), Twips::toPixelsY(3945)));
        // Only direct children are checked, each against a rectangle at the page's origin, because
        // a child's geometry is relative to its parent.
        for (int i = 0; i < 4; ++i) {
            auto* page = child<PictureBox>(dialog, "picTabSheet" + QString::number(i));
            QVERIFY(dialogRect.contains(page->geometry()));
            for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                QVERIFY2(QRect(QPoint(), page->size()).contains(control->geometry()),
                         qPrintable(control->objectName()));
        }
        // The two buttons are checked against the dialog rectangle directly.
        QVERIFY(dialogRect.contains(rect("cmdOK")));
        QVERIFY(dialogRect.contains(rect("cmdCancel")));
    }

    void tabStripSwitchesPages() {
        TestServices ts;
        frmPrep dialog(ts.services, documentFont(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Returns the lowest-numbered visible page, or -1 when none is visible.
        const auto visiblePage = [&] {
            for (int i = 0; i < 4; ++i) {
                if (child<PictureBox>(dialog, "picTabSheet" + QString::number(i))->isVisible())
                    return i;
            }
            return -1;
        };
        // A click goes to any page directly, not only to the next one.
        showPage(dialog, 3);
        QCOMPARE(visiblePage(), 3);
        showPage(dialog, 2);
        QCOMPARE(visiblePage(), 2);
        auto* picTab = child<PictureBox>(dialog, "picTab");
        // The Left arrow on picTab moves back one tab.
        QTest::keyClick(picTab, Qt::Key_Left);
        QCOMPARE(visiblePage(), 1);
        // The third Left press arrives at page 0 and must leave it there, so the strip must not
        // wrap to the last tab.
        QTest::keyClick(picTab, Qt::Key_Left);
        QTest::keyClick(picTab, Qt::Key_Left);
        QCOMPARE(visiblePage(), 0);
    }

    // "behind" is stored after the dialog has opened: a text that OK does not
    // write keeps that value, one that OK writes replaces it.
    void okStoresTheChangedTextsAndTheFont_data() {
        QTest::addColumn<Texts>("before");
        QTest::addColumn<Texts>("typed"); // value name -> text typed into its field
        QTest::addColumn<Texts>("behind");
        QTest::addColumn<Texts>("after");

        // others is stored behind the open dialog: any text OK writes overwrites it, and any text
        // OK leaves alone keeps it.
        const Texts others{{"Browser1", "/other/1"},
                           {"Browser2", "/other/2"},
                           {"UserName", "other"},
                           {"EMailAddress", "other@example.jp"}};
        // The placeholder in the empty name box differs from the empty stored name, so OK writes
        // it even though it is untouched. The empty browser and e-mail boxes match what was stored
        // and are not written.
        QTest::newRow("nothing stored, OK at once: the name placeholder only")
            << Texts{} << Texts{} << others
            << Texts{{"Browser1", "/other/1"},
                     {"Browser2", "/other/2"},
                     {"UserName", NotRegistered},
                     {"EMailAddress", "other@example.jp"}};
        const Texts all{{"Browser1", "/usr/bin/firefox"},
                        {"Browser2", "/usr/bin/chromium"},
                        {"UserName", "太郎"},
                        {"EMailAddress", "taro@example.jp"}};
        QTest::newRow("all stored, OK at once: none of the four")
            << all << Texts{} << others << others;
        // Clearing a box counts as a change, so an empty text is written over the value stored
        // behind.
        QTest::newRow("a stored path cleared") << all << Texts{{"Browser1", ""}} << others
                                               << Texts{{"Browser1", ""},
                                                        {"Browser2", "/other/2"},
                                                        {"UserName", "other"},
                                                        {"EMailAddress", "other@example.jp"}};
        // Typing the stored text again leaves the box equal to what was read at opening, so it is
        // not written; the check is on content, not on keystrokes.
        QTest::newRow("the same text typed again is no change")
            << all << Texts{{"UserName", "太郎"}} << others << others;
        // Every box is typed starting from nothing, so all four values are written.
        QTest::newRow("every field typed") << Texts{} << all << others << all;
    }
    void okStoresTheChangedTextsAndTheFont() {
        QFETCH(Texts, before);
        QFETCH(Texts, typed);
        QFETCH(Texts, behind);
        QFETCH(Texts, after);

        TestServices ts;
        store(ts, before);
        frmPrep dialog(ts.services, documentFont(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Stored after the dialog has read its settings, so these values reveal which texts OK
        // rewrites.
        store(ts, behind);
        // QMap iterates in key order. Each box's page is shown before typing so the box is on the
        // visible page, as it would be for a user.
        for (auto it = typed.begin(); it != typed.end(); ++it) {
            showPage(dialog, FieldOf[it.key()].second);
            typeInto(child<QLineEdit>(dialog, FieldOf[it.key()].first), it.value());
        }
        click(dialog, "cmdOK");

        // OK must both accept the dialog and hide it.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        for (const QString& name : TextNames)
            QCOMPARE(stored(ts, name), after.value(name));
        // The font is written on every OK, changed or not. Size is written as 9.75 and booleans as
        // True or False. Colours are decimal numbers with red in the low byte, so grey
        // 0x40,0x40,0x40 gives 0x404040 and light yellow 0xFF,0xFF,0xE0 gives 0xE0FFFF.
        QCOMPARE(stored(ts, "FontName"), QStringLiteral("IPAPGothic"));
        QCOMPARE(stored(ts, "FontSize"), QStringLiteral("9.75"));
        QCOMPARE(stored(ts, "FontBold"), QStringLiteral("False"));
        QCOMPARE(stored(ts, "FontItalic"), QStringLiteral("True"));
        QCOMPARE(stored(ts, "ForeColor"), QString::number(0x404040));
        QCOMPARE(stored(ts, "BackColor"), QString::number(0xE0FFFF));
    }

    // Three ways out: a button name that is clicked directly, or a keyword the test handles
    // itself.
    void cancelStoresNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel button") << "cmdCancel";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("close box") << "close";
    }
    void cancelStoresNothing() {
        QFETCH(QString, how);

        TestServices ts;
        // One stored value gives a settings file whose exact bytes can be compared afterwards.
        store(ts, {{"Browser1", "/usr/bin/firefox"}});
        const QByteArray before = settingsFile(ts);
        frmPrep dialog(ts.services, documentFont(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Changes are made on three pages (a path, a font through the scripted dialog, and a
        // typing aid), so cancelling has something to throw away.
        typeInto(child<QLineEdit>(dialog, "BrwPath1"), "/usr/bin/chromium");
        ts.dialogs.fontResults.enqueue({true, {"IPAGothic", 20, true, false, false, false, 0xFF}});
        showPage(dialog, 2);
        click(dialog, "cmdFont0");
        // Confirms that the font change reached the dialog before it is discarded.
        QCOMPARE(dialog.sampleFont().pointSize, 20.0);
        showPage(dialog, 3);
        QTest::mouseClick(child<QCheckBox>(dialog, "chkCompletion"), Qt::LeftButton);

        if (how == "escape")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else if (how == "close")
            dialog.close();
        else
            click(dialog, how);

        // Every way out must reject the dialog and leave the file byte for byte as before.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(settingsFile(ts), before);
    }

    // The three typing aids start on; each box shows what is stored and OK
    // stores all three as 1 or 0.
    void typingAidsPageShowsAndStoresTheSwitches_data() {
        // Each row gives the values stored beforehand, the boxes clicked on page 3, and what OK
        // must store for all three.
        QTest::addColumn<Texts>("before");
        QTest::addColumn<QStringList>("clicked");
        QTest::addColumn<Texts>("after");
        QTest::newRow("nothing stored, nothing changed")
            << Texts{} << QStringList{}
            << Texts{{"AutoClose", "1"}, {"Completion", "1"}, {"LinkedRename", "1"}};
        QTest::newRow("two turned off")
            << Texts{} << QStringList{"chkAutoClose", "chkLinkedRename"}
            << Texts{{"AutoClose", "0"}, {"Completion", "1"}, {"LinkedRename", "0"}};
        // A stored 0 shows as unchecked; one click checks the box again, and OK stores 1.
        QTest::newRow("stored off, turned on again")
            << Texts{{"Completion", "0"}} << QStringList{"chkCompletion"}
            << Texts{{"AutoClose", "1"}, {"Completion", "1"}, {"LinkedRename", "1"}};
    }
    void typingAidsPageShowsAndStoresTheSwitches() {
        QFETCH(Texts, before);
        QFETCH(QStringList, clicked);
        QFETCH(Texts, after);

        TestServices ts;
        store(ts, before);
        frmPrep dialog(ts.services, documentFont(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        showPage(dialog, 3);
        const QMap<QString, QString> boxes{{"AutoClose", "chkAutoClose"},
                                           {"Completion", "chkCompletion"},
                                           {"LinkedRename", "chkLinkedRename"}};
        // Any stored text other than 0 shows as checked, including no value at all, because the
        // empty string from before.value compares unequal to 0.
        for (auto it = boxes.begin(); it != boxes.end(); ++it)
            QCOMPARE(child<QCheckBox>(dialog, it.value())->isChecked(), before.value(it.key()) != "0");
        QCOMPARE(child<QCheckBox>(dialog, "chkAutoClose")->text(),
                 QStringLiteral("終了タグを自動で挿入する"));
        QCOMPARE(child<QCheckBox>(dialog, "chkCompletion")->text(),
                 QStringLiteral("入力候補を表示する"));
        QCOMPARE(child<QCheckBox>(dialog, "chkLinkedRename")->text(),
                 QStringLiteral("対応するタグ名を連動して変更する"));
        // Each click toggles its box once.
        for (const QString& name : clicked)
            QTest::mouseClick(child<QCheckBox>(dialog, name), Qt::LeftButton);
        click(dialog, "cmdOK");

        for (auto it = after.begin(); it != after.end(); ++it)
            QCOMPARE(stored(ts, it.key()), it.value());
    }

    // Which browse button is clicked, and whether the scripted open dialog returns a file.
    void browseButtonFillsThePath_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("browser 1 chosen") << 1 << true;
        QTest::newRow("browser 2 chosen") << 2 << true;
        QTest::newRow("browser 1 cancelled") << 1 << false;
    }
    void browseButtonFillsThePath() {
        QFETCH(int, n);
        QFETCH(bool, accepted);

        TestServices ts;
        // Taken before the dialog opens, so both the dialog's starting folder and the folder left
        // afterwards can be compared with it.
        const QString start = QDir::currentPath();
        // The folder name contains a space; the program inside it is what an accepted dialog
        // returns.
        QVERIFY(QDir().mkpath(ts.path("My Programs")));
        const QString program = ts.path("My Programs/browser");
        // The cancelled row queues nothing.
        if (accepted)
            ts.dialogs.acceptOpen(program);
        frmPrep dialog(ts.services, documentFont(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QString number = QString::number(n);
        auto* path = child<QLineEdit>(dialog, "BrwPath" + number);
        // A known old path, so the cancelled row can show that the box is left as it was.
        path->setText("/usr/bin/old");
        click(dialog, "cmdBrwFind" + number);

        // Exactly one open request is expected. The flags check only needs the given bits to be
        // set, so other bits may be set as well.
        QCOMPARE(ts.dialogs.openRequests.size(), 1);
        const CommonDialogBackend::FileRequest& request = ts.dialogs.openRequests[0];
        QCOMPARE(request.title, QStringLiteral("ﾌﾞﾗｳｻﾞﾌﾟﾛｸﾞﾗﾑを指定して下さい。"));
        QCOMPARE(request.filters.size(), 2);
        QCOMPARE(request.filters[0].description, QStringLiteral("Htmlﾌﾞﾗｳｻﾞ (*)"));
        QCOMPARE(request.filters[1].patterns, QStringLiteral("*.*"));
        QCOMPARE(request.initialDir, start);
        QCOMPARE(request.flags & 0x00281804, quint32(0x00281804));
        // Accepting replaces the box text with the chosen path; cancelling keeps the old one.
        QCOMPARE(path->text(), accepted ? program : QStringLiteral("/usr/bin/old"));
        // Picking a program leaves the folder where the page dialogs start.
        QCOMPARE(QDir::currentPath(), start);
        // Nothing is stored before OK.
        QCOMPARE(settingsFile(ts), QByteArray("(no file)"));
    }

    void fontAndBackgroundThroughTheDialogs() {
        TestServices ts;
        frmPrep dialog(ts.services, documentFont(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // No result is queued for the next two clicks. Each still records the value it started
        // from, which is why the later checks read index 1.
        showPage(dialog, 2);

        // Cancelled dialogs change nothing.
        click(dialog, "cmdFont0");
        click(dialog, "cmdFont1");
        compareSample(dialog, documentFont());

        // The font dialog works in whole points: 9.75 goes in as 10.
        ts.dialogs.fontResults.enqueue(
            {true, {"IPAGothic", 12, true, false, true, true, 0x0000FF}});
        // The queued result is accepted at 12 points, bold, not italic, with colour 0x0000FF,
        // which the sample below reads as red because red is the low byte.
        click(dialog, "cmdFont0");
        QCOMPARE(ts.dialogs.fontInitials.size(), 2);
        // Index 1 is the starting value of this second font dialog: 9.75 rounded to 10, and the
        // foreground packed as 0x404040.
        const CommonDialogBackend::FontChoice initial = ts.dialogs.fontInitials[1];
        QCOMPARE(initial.name, QStringLiteral("IPAPGothic"));
        QCOMPARE(initial.pointSize, 10.0);
        QCOMPARE(initial.bold, false);
        QCOMPARE(initial.italic, true);
        QCOMPARE(initial.color, quint32(0x404040));

        // The accepted colour 0x563412 becomes the background QColor(0x12, 0x34, 0x56), again with
        // red in the low byte.
        ts.dialogs.colorResults.enqueue({true, 0x563412, cCommonDlgColors(), 0});
        click(dialog, "cmdFont1");
        QCOMPARE(ts.dialogs.colorInitials.size(), 2);
        // The colour dialog starts from the current background, light yellow packed as 0xE0FFFF.
        QCOMPARE(ts.dialogs.colorInitials[1], quint32(0xE0FFFF));

        // Underline and strike-through chosen in the dialog are not used.
        const EditorFont chosen{
            "IPAGothic", 12, true, false, QColor(255, 0, 0), QColor(0x12, 0x34, 0x56)};
        compareSample(dialog, chosen);
        QVERIFY(!child<QLineEdit>(dialog, "txtFont")->font().underline());
        // sampleFont must hold the same values that the box shows.
        QCOMPARE(dialog.sampleFont(), chosen);

        // Size 12 is stored without a decimal part, and the red foreground as 255.
        click(dialog, "cmdOK");
        QCOMPARE(stored(ts, "FontName"), QStringLiteral("IPAGothic"));
        QCOMPARE(stored(ts, "FontSize"), QStringLiteral("12"));
        QCOMPARE(stored(ts, "FontBold"), QStringLiteral("True"));
        QCOMPARE(stored(ts, "FontItalic"), QStringLiteral("False"));
        QCOMPARE(stored(ts, "ForeColor"), QStringLiteral("255"));
        QCOMPARE(stored(ts, "BackColor"), QString::number(0x563412));
    }

private:
    // Sixteen custom colours, all white, passed along with the scripted colour result.
    static std::array<quint32, 16> cCommonDlgColors() {
        std::array<quint32, 16> colors;
        colors.fill(0xFFFFFF);
        return colors;
    }
};

QTEST_MAIN(tst_frmPrep)
#include "tst_frmprep.moc"
