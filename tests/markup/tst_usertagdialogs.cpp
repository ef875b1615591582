/*
 * Drives the two user-tag dialogs through their named child controls and checks what they show,
 * what they accept and what reaches the settings store. frmAddTag is tested on its own, and also
 * as the modal entry dialog that frmTag opens from its add and edit buttons. In that second role,
 * answerAddTag registers a WhenModalShown handler before the click, and the handler fills in or
 * cancels the entry dialog. Each test builds its own TestServices, so message boxes land in
 * test.messages.shown. Tag tables are seeded by writing settings before UserTags is constructed.
 * frmTag edits its own list, and the UserTags table changes only when the dialog is confirmed.
 */
#include "markup/frmaddtag.h"
#include "markup/frmtag.h"
#include "markup/usertags.h"
#include "modaldriver.h"
#include "testservices.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Looks a descendant up by object name; when none matches it logs a warning naming the control and
// returns null.
template <typename T> T* child(const QWidget* parent, const QString& name) {
    T* found = parent->findChild<T*>(name);
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}

// Reads lstTag from top to bottom, giving the rows as displayed, with start and end tags joined by
// ～, e.g. "<A>～</A>".
QStringList listLines(const QWidget* dialog) {
    const auto* list = child<QListWidget>(dialog, QStringLiteral("lstTag"));
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines.append(list->item(i)->text());
    return lines;
}

// Gives the row of the first selected item, or -1 when nothing is selected, the same -1 the
// listButtons data uses.
int selectedRow(const QWidget* dialog) {
    const auto* list = child<QListWidget>(dialog, QStringLiteral("lstTag"));
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

void clickButton(const QWidget* dialog, const QString& name) {
    child<QPushButton>(dialog, name)->click();
}

// Answers the next frmAddTag with the pair, or cancels it when start is null.
void answerAddTag(const QString& start, const QString& end, QStringList* shownWith = nullptr) {
    // The handler runs later, inside the modal loop of whichever click opens frmAddTag, so the
    // tags are captured by value; the list behind shownWith must still exist at that point. The
    // fields are recorded before anything is typed, so an edit test sees the pair the dialog was
    // opened with.
    WhenModalShown(QStringLiteral("frmAddTag"), [start, end, shownWith](QWidget* dialog) {
        auto* startBox = child<QLineEdit>(dialog, QStringLiteral("txtTag0"));
        auto* endBox = child<QLineEdit>(dialog, QStringLiteral("txtTag1"));
        if (shownWith)
            *shownWith = {startBox->text(), endBox->text()};
        // The check is for null, not empty: passing QString() cancels, while an empty but non-null
        // string would be typed in and rejected by the dialog's check.
        if (start.isNull()) {
            clickButton(dialog, QStringLiteral("cmdCancel"));
            return;
        }
        startBox->setText(start);
        endBox->setText(end);
        clickButton(dialog, QStringLiteral("cndOK"));
    });
}

// The registered tags as an earlier run stored them.
std::unique_ptr<UserTags> tagsStored(SettingsStore& settings, const QStringList& values) {
    // UBound holds the count and the values go under 1-based keys UserTags1..N, each "start|end";
    // the UserTags built afterwards loads them from the store.
    settings.WriteSetting(SettingsKeys::UserTags, QStringLiteral("UBound"),
                          QString::number(values.size()));
    for (int i = 0; i < values.size(); ++i)
        settings.WriteSetting(SettingsKeys::UserTags, QStringLiteral("UserTags%1").arg(i + 1),
                              values[i]);
    return std::make_unique<UserTags>(settings);
}

std::unique_ptr<UserTags> threePairs(SettingsStore& settings) {
    return tagsStored(settings, {QStringLiteral("<A>|</A>"), QStringLiteral("<B>|</B>"),
                                 QStringLiteral("<C>|</C>")});
}

// Start tags of threePairs, used to prove that the table behind a dialog was left unchanged.
const QStringList ThreeStartTags{QStringLiteral("<A>"), QStringLiteral("<B>"),
                                 QStringLiteral("<C>")};

// The same three pairs as the frmTag list shows them.
const QStringList ThreeLines{QStringLiteral("<A>～</A>"), QStringLiteral("<B>～</B>"),
                             QStringLiteral("<C>～</C>")};

} // namespace

class tst_UserTagDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addTagControls();
    void addTagChecks_data();
    void addTagChecks();
    void addTagCancel();
    void tagControls();
    void listShowsPairsUpToTheFirstEmpty();
    void listButtons_data();
    void listButtons();
    void addAndEdit();
    void confirmStores();
    void closeBoxDiscards();
    void tagsThatCannotBeStoredAreReported();
};

// The dialog is never shown; the initial pair from the constructor must already be in the fields,
// and OK being the default button means Enter confirms.
void tst_UserTagDialogs::addTagControls() {
    TestServices test;
    frmAddTag dialog(test.services, QStringLiteral("<B>"), QStringLiteral("</B>"), nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("追加タグ"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(child<QLabel>(&dialog, QStringLiteral("lblTag0"))->text(), QStringLiteral("開始タグ"));
    QCOMPARE(child<QLabel>(&dialog, QStringLiteral("lblTag1"))->text(), QStringLiteral("終了タグ"));
    QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("txtTag0"))->text(), QStringLiteral("<B>"));
    QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("txtTag1"))->text(), QStringLiteral("</B>"));
    auto* ok = child<QPushButton>(&dialog, QStringLiteral("cndOK"));
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());
    QCOMPARE(child<QPushButton>(&dialog, QStringLiteral("cmdCancel"))->text(),
             QStringLiteral("CANCEL"));
}

// Same cases as isValidUserTagPair in tst_usertagtable: both tags non-empty, blanks allowed, "|"
// and "～" forbidden only in the start tag.
void tst_UserTagDialogs::addTagChecks_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("pair") << "<FONT SIZE=5>"
                          << "</FONT>" << true;
    QTest::newRow("blanks") << " "
                            << " " << true;
    QTest::newRow("separators in the end tag") << "<A>"
                                               << "|～" << true;
    QTest::newRow("empty end tag") << "<B>"
                                   << "" << false;
    QTest::newRow("empty start tag") << ""
                                     << "</B>" << false;
    QTest::newRow("bar in the start tag") << "<A|B>"
                                          << "</A>" << false;
    QTest::newRow("tilde in the start tag") << "<A～B>"
                                            << "</A>" << false;
}

void tst_UserTagDialogs::addTagChecks() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, accepted);

    TestServices test;
    frmAddTag dialog(test.services, QString(), QString(), nullptr);
    // Shown first so that isVisible afterwards tells whether the OK click closed the dialog;
    // rejected input leaves it open.
    dialog.show();
    child<QLineEdit>(&dialog, QStringLiteral("txtTag0"))->setText(start);
    child<QLineEdit>(&dialog, QStringLiteral("txtTag1"))->setText(end);
    clickButton(&dialog, QStringLiteral("cndOK"));

    QCOMPARE(dialog.isVisible(), !accepted);
    if (accepted) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.startTag(), start);
        QCOMPARE(dialog.endTag(), end);
        QVERIFY(test.messages.shown.isEmpty());
        return;
    }
    // A rejected pair raises exactly one exclamation box with an OK button only.
    QCOMPARE(test.messages.shown.size(), 1);
    const auto& box = test.messages.shown.first();
    QCOMPARE(box.text, QStringLiteral("タグを正しく入力して下さい。"));
    QCOMPARE(box.title, QStringLiteral("ﾌｧｲﾙｵｰﾌﾟﾝ"));
    QCOMPARE(box.icon, MessageBoxes::Icon::Exclamation);
    QCOMPARE(box.buttons, MessageBoxes::Buttons::Ok);
    // The fields keep what was typed.
    QCOMPARE(dialog.startTag(), start);
    QCOMPARE(dialog.endTag(), end);
}

// Cancel closes the dialog with Rejected even though a valid pair is in the fields.
void tst_UserTagDialogs::addTagCancel() {
    TestServices test;
    frmAddTag dialog(test.services, QStringLiteral("<B>"), QStringLiteral("</B>"), nullptr);
    dialog.show();
    clickButton(&dialog, QStringLiteral("cmdCancel"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// With nothing stored the loaded table is a single empty entry, and the list stops at the first
// empty start tag, so it has no rows.
void tst_UserTagDialogs::tagControls() {
    TestServices test;
    UserTags table(test.settings);
    frmTag dialog(test.services, table, nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("タグの登録"));
    QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(
        !(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(child<QLabel>(&dialog, QStringLiteral("lblHead"))->text(),
             QStringLiteral("登録タグ一覧"));
    const QStringList captions{"追加", "削除", "編集", "上へ", "下へ"};
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(child<QPushButton>(&dialog, QStringLiteral("cmdSys%1").arg(i))->text(),
                 captions[i]);
    auto* ok = child<QPushButton>(&dialog, QStringLiteral("cmdOK"));
    QCOMPARE(ok->text(), QStringLiteral("ＯＫ"));
    QVERIFY(ok->isDefault());
    QVERIFY(listLines(&dialog).isEmpty());
}

// The loader stops at "x" and keeps an empty entry in its place, which the list then treats as the
// end.
void tst_UserTagDialogs::listShowsPairsUpToTheFirstEmpty() {
    TestServices test;
    // Cut short at start-up: the second value holds no "|".
    auto table = tagsStored(test.settings, {QStringLiteral("<A>|</A>"), QStringLiteral("x")});
    frmTag dialog(test.services, *table, nullptr);
    QCOMPARE(listLines(&dialog), QStringList{QStringLiteral("<A>～</A>")});
}

// button is the N in cmdSys0..4, in caption order: 0 add, 1 delete, 2 edit, 3 up, 4 down. A move
// keeps the moved line selected at its new row, delete leaves nothing selected, and a move past
// either end changes nothing.
void tst_UserTagDialogs::listButtons_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("selectedAfter");

    const QStringList unchanged = ThreeLines;
    QTest::newRow("up") << 1 << 3 << QStringList{"<B>～</B>", "<A>～</A>", "<C>～</C>"} << 0;
    QTest::newRow("up on the first") << 0 << 3 << unchanged << 0;
    QTest::newRow("down") << 1 << 4 << QStringList{"<A>～</A>", "<C>～</C>", "<B>～</B>"} << 2;
    QTest::newRow("down on the last") << 2 << 4 << unchanged << 2;
    QTest::newRow("delete") << 1 << 1 << QStringList{"<A>～</A>", "<C>～</C>"} << -1;
    QTest::newRow("delete, nothing selected") << -1 << 1 << unchanged << -1;
    QTest::newRow("up, nothing selected") << -1 << 3 << unchanged << -1;
    QTest::newRow("down, nothing selected") << -1 << 4 << unchanged << -1;
    QTest::newRow("edit, nothing selected") << -1 << 2 << unchanged << -1;
}

void tst_UserTagDialogs::listButtons() {
    QFETCH(int, selected);
    QFETCH(int, button);
    QFETCH(QStringList, lines);
    QFETCH(int, selectedAfter);

    TestServices test;
    auto table = threePairs(test.settings);
    frmTag dialog(test.services, *table, nullptr);
    if (selected >= 0)
        child<QListWidget>(&dialog, QStringLiteral("lstTag"))->setCurrentRow(selected);
    // Edit with nothing selected must not open the entry dialog.
    bool entryShown = false;
    // Only rows with nothing selected use button 2, so the entry dialog must not open. The handler
    // expires after 100 ms, and the 150 ms wait gives a dialog opened anyway time to appear and be
    // cancelled before entryShown is checked.
    if (button == 2) {
        WhenModalShown(
            QStringLiteral("frmAddTag"),
            [&entryShown](QWidget* entry) {
                entryShown = true;
                clickButton(entry, QStringLiteral("cmdCancel"));
            },
            QDeadlineTimer(100));
    }
    clickButton(&dialog, QStringLiteral("cmdSys%1").arg(button));
    if (button == 2)
        QTest::qWait(150);
    QVERIFY(!entryShown);

    QCOMPARE(listLines(&dialog), lines);
    QCOMPARE(selectedRow(&dialog), selectedAfter);
    // The table changes only when the dialog is confirmed.
    QCOMPARE(table->table().StartTags, ThreeStartTags);
}

// Each answerAddTag covers only the next frmAddTag, so one is registered before every add or edit
// click.
void tst_UserTagDialogs::addAndEdit() {
    TestServices test;
    auto table = threePairs(test.settings);
    frmTag dialog(test.services, *table, nullptr);

    answerAddTag(QStringLiteral("<D>"), QStringLiteral("</D>"));
    clickButton(&dialog, QStringLiteral("cmdSys0"));
    QCOMPARE(listLines(&dialog), ThreeLines + QStringList{"<D>～</D>"});

    answerAddTag(QString(), QString());
    clickButton(&dialog, QStringLiteral("cmdSys0"));
    // A cancelled add leaves the four rows from the first add.
    QCOMPARE(listLines(&dialog).size(), 4);

    // Edit hands the selected pair to the entry dialog and replaces it in place.
    QStringList shownWith;
    child<QListWidget>(&dialog, QStringLiteral("lstTag"))->setCurrentRow(1);
    answerAddTag(QStringLiteral("<FONT SIZE=5>"), QStringLiteral("</FONT>"), &shownWith);
    clickButton(&dialog, QStringLiteral("cmdSys2"));
    QCOMPARE(shownWith, (QStringList{"<B>", "</B>"}));
    QCOMPARE(listLines(&dialog),
             (QStringList{"<A>～</A>", "<FONT SIZE=5>～</FONT>", "<C>～</C>", "<D>～</D>"}));
    // After an edit the replaced row is no longer selected.
    QCOMPARE(selectedRow(&dialog), -1);

    // A cancelled edit changes nothing.
    child<QListWidget>(&dialog, QStringLiteral("lstTag"))->setCurrentRow(0);
    answerAddTag(QString(), QString(), &shownWith);
    clickButton(&dialog, QStringLiteral("cmdSys2"));
    QCOMPARE(shownWith, (QStringList{"<A>", "</A>"}));
    QCOMPARE(listLines(&dialog).first(), QStringLiteral("<A>～</A>"));
}

// Moving row 1 up and confirming gives B, A, C; the store is rewritten with UBound 3 and each pair
// rejoined with "|".
void tst_UserTagDialogs::confirmStores() {
    TestServices test;
    auto table = threePairs(test.settings);
    frmTag dialog(test.services, *table, nullptr);
    dialog.show();
    // The second of three moved up is stored first.
    child<QListWidget>(&dialog, QStringLiteral("lstTag"))->setCurrentRow(1);
    clickButton(&dialog, QStringLiteral("cmdSys3"));
    clickButton(&dialog, QStringLiteral("cmdOK"));

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(table->table().StartTags, (QStringList{"<B>", "<A>", "<C>"}));
    QCOMPARE(table->table().EndTags, (QStringList{"</B>", "</A>", "</C>"}));
    const auto stored = [&test](const QString& name) {
        return test.settings.ReadSetting(SettingsKeys::UserTags, name);
    };
    QCOMPARE(stored(QStringLiteral("UBound")), QStringLiteral("3"));
    QCOMPARE(stored(QStringLiteral("UserTags1")), QStringLiteral("<B>|</B>"));
    QCOMPARE(stored(QStringLiteral("UserTags2")), QStringLiteral("<A>|</A>"));
    QCOMPARE(stored(QStringLiteral("UserTags3")), QStringLiteral("<C>|</C>"));
}

// The dialog lives in an inner scope, so the table and store are checked only after it has been
// destroyed. Deleting a row and then using the close box yields Rejected and stores nothing.
void tst_UserTagDialogs::closeBoxDiscards() {
    TestServices test;
    auto table = threePairs(test.settings);
    {
        frmTag dialog(test.services, *table, nullptr);
        dialog.show();
        child<QListWidget>(&dialog, QStringLiteral("lstTag"))->setCurrentRow(0);
        clickButton(&dialog, QStringLiteral("cmdSys1"));
        QVERIFY(dialog.close());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QCOMPARE(table->table().StartTags, ThreeStartTags);
    QCOMPARE(test.settings.ReadSetting(SettingsKeys::UserTags, QStringLiteral("UBound")),
             QStringLiteral("3"));

    // Opened again, it shows the table as last confirmed.
    frmTag again(test.services, *table, nullptr);
    // A new dialog on the same table still lists all three pairs.
    QCOMPARE(listLines(&again), ThreeLines);
}

// A plain file named KORVA takes the place of the folder the ini path needs, so writing the
// settings fails. AppServices is assembled by hand to put the unwritable store in place of the
// test one.
void tst_UserTagDialogs::tagsThatCannotBeStoredAreReported() {
    TestServices test;
    // A file stands where the settings folder should be.
    QFile blocker(test.path(QStringLiteral("KORVA")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore unwritable(test.path(QStringLiteral("KORVA/Velmora.ini")));
    AppServices services{test.messages, test.dialogs, test.launcher, test.clock, unwritable};
    UserTags table(unwritable);
    frmTag dialog(services, table, nullptr);
    answerAddTag(QStringLiteral("<D>"), QStringLiteral("</D>"));
    clickButton(&dialog, QStringLiteral("cmdSys0"));
    clickButton(&dialog, QStringLiteral("cmdOK"));

    // Confirming still closes with Accepted. It raises one exclamation box, titled like the
    // dialog, whose text ends with the ini file path, and the new tag stays in the in-memory
    // table.
    QCOMPARE(test.messages.shown.size(), 1);
    QVERIFY(test.messages.shown[0].text.endsWith(unwritable.fileName()));
    QCOMPARE(test.messages.shown[0].title, QStringLiteral("タグの登録"));
    QCOMPARE(test.messages.shown[0].icon, MessageBoxes::Icon::Exclamation);
    // The tags stay in use for this run.
    QCOMPARE(table.table().StartTags, QStringList{QStringLiteral("<D>")});
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// QTEST_MAIN provides the application object that these widget tests need.
QTEST_MAIN(tst_UserTagDialogs)
#include "tst_usertagdialogs.moc"
