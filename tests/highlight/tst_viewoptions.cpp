/*
 * Tests ViewOptions against a SettingsStore backed by ini files in a temporary directory. It
 * covers three things: the switches read at construction, setters that write and signal only on a
 * real change, and a toolbar switch that stays in memory only. Each test opens its own file, named
 * after the data tag or the test, so no case sees another's values. A second store or a fresh
 * ViewOptions on the same file then shows what was written.
 */
#include "common/settingsstore.h"
#include "highlight/viewoptions.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class tst_ViewOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readFromStore_data();
    void readFromStore();
    void switchesStoredAndAnnounced();
    void toolbarSwitchIsNotStored();

private:
    // Shared by every test function; each uses a different file name in it, so values never leak
    // between cases.
    QTemporaryDir m_dir;
};

void tst_ViewOptions::readFromStore_data() {
    QTest::addColumn<QString>("stored"); // "-": nothing stored
    QTest::addColumn<bool>("on");
    // The checker's list is the other way round: off unless "1" is stored.
    QTest::addColumn<bool>("checkPane");
    // Highlight and line numbers are on unless "0" is stored, as the empty and "yes" rows show;
    // check pane stays off for anything but "1".
    QTest::newRow("absent: on") << "-" << true << false;
    QTest::newRow("1") << "1" << true << true;
    QTest::newRow("0") << "0" << false << false;
    QTest::newRow("empty: on") << "" << true << false;
    QTest::newRow("unreadable: on") << "yes" << true << false;
}

void tst_ViewOptions::readFromStore() {
    QFETCH(QString, stored);
    QFETCH(bool, on);
    QFETCH(bool, checkPane);
    // One file per row, named after its tag, so each row starts from a store holding only what it
    // writes.
    SettingsStore store(
        m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".ini")));
    // All three keys get the same text, so one column drives both highlight and lineNumbers.
    if (stored != u"-") {
        store.WriteSetting(SettingsKeys::Product, QStringLiteral("Highlight"), stored);
        store.WriteSetting(SettingsKeys::Product, QStringLiteral("LineNumbers"), stored);
        store.WriteSetting(SettingsKeys::Product, QStringLiteral("CheckPane"), stored);
    }
    const ViewOptions options(store, nullptr);
    QCOMPARE(options.highlight(), on);
    QCOMPARE(options.lineNumbers(), on);
    QCOMPARE(options.checkPane(), checkPane);
}

void tst_ViewOptions::switchesStoredAndAnnounced() {
    const QString file = m_dir.filePath(QStringLiteral("switches.ini"));
    SettingsStore store(file);
    ViewOptions options(store, nullptr);
    // Attached after construction, so reading the store while constructing is never counted.
    QSignalSpy changed(&options, &ViewOptions::changed);

    options.setHighlight(false);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!options.highlight());
    QVERIFY(options.lineNumbers());
    options.setLineNumbers(false);
    QCOMPARE(changed.count(), 2);
    options.setLineNumbers(false); // no change, no signal
    QCOMPARE(changed.count(), 2);

    // Stored as the program's other switches are, at the top level.
    SettingsStore reread(file);
    // A second store on the same file already reads "0", so each setter writes as it changes the
    // value.
    QCOMPARE(reread.ReadSetting(SettingsKeys::Product, QStringLiteral("Highlight")), u"0");
    QCOMPARE(reread.ReadSetting(SettingsKeys::Product, QStringLiteral("LineNumbers")), u"0");
    const ViewOptions next(reread, nullptr);
    QVERIFY(!next.highlight());
    QVERIFY(!next.lineNumbers());

    options.setHighlight(true);
    // reread was opened before this call and still reports "1".
    QCOMPARE(reread.ReadSetting(SettingsKeys::Product, QStringLiteral("Highlight")), u"1");
    QCOMPARE(changed.count(), 3);
}

void tst_ViewOptions::toolbarSwitchIsNotStored() {
    const QString file = m_dir.filePath(QStringLiteral("toolbar.ini"));
    SettingsStore store(file);
    ViewOptions options(store, nullptr);
    QSignalSpy switched(&options, &ViewOptions::switched);
    QVERIFY(options.toolbar());
    // setOn is the general setter; switched carries the switch and its new value as arguments 0
    // and 1.
    options.setOn(ViewSwitch::Toolbar, false);
    QCOMPARE(switched.count(), 1);
    QCOMPARE(switched[0][0].value<ViewSwitch>(), ViewSwitch::Toolbar);
    QCOMPARE(switched[0][1].toBool(), false);
    QVERIFY(!options.toolbar());
    QVERIFY(options.highlight());
    // Visible at every start, whatever the last run did.
    QVERIFY(!QFile::exists(file));
    QVERIFY(ViewOptions(store, nullptr).toolbar());
}

QTEST_GUILESS_MAIN(tst_ViewOptions)
#include "tst_viewoptions.moc"
