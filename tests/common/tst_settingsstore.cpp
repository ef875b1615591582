/*
 * Tests SettingsStore against files in a temporary folder. Values written under a key and a name
 * are read back through a fresh store. An absent file reads as empty and is not created. A failed
 * write returns false and leaves the earlier value, and a window placement is stored as four
 * strings. PlacementFitsScreen is tested on its own, against a fixed screen size in twips.
 */
#include "common/settingsstore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_SettingsStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void absentReadsEmptyAndCreatesNothing();
    void failedWriteReturnsFalseAndKeepsValue();
    void placementRoundTrip();
    void placementFitsScreen_data();
    void placementFitsScreen();

private:
    // One folder serves the whole class and is removed with the test object. Each test uses its
    // own file in it, and every valuesRoundTrip row writes the same file.
    QTemporaryDir m_dir;
};

void tst_SettingsStore::valuesRoundTrip_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << SettingsKeys::Product << "UserName"
                           << "ABC";
    QTest::newRow("empty") << SettingsKeys::Product << "EMailAddress"
                           << "";
    // Same name as the plain row: the rows run in order against one file, so this one overwrites
    // it, and each read checks only the value just written.
    QTest::newRow("japanese") << SettingsKeys::Product << "UserName"
                              << "山田太郎";
    QTest::newRow("group with space") << SettingsKeys::RecentFiles << "RecentFile1"
                                      << "/home/a b/index.html";
    // Bar, comma, quote and semicolon characters come back unchanged.
    QTest::newRow("tag with bar, comma, quote") << SettingsKeys::UserTags << "UserTags1"
                                                << "<FONT SIZE=\"+1\", X=1;>|</FONT>";
    // Values of any length read back whole: a long path or tag is not lost.
    QTest::newRow("300 characters")
        << SettingsKeys::RecentFiles << "RecentFile2" << QString(300, u'あ');
    QTest::newRow("backslashes") << SettingsKeys::Product << "Browser1"
                                 << "C:\\Program Files\\x.exe";
}

void tst_SettingsStore::valuesRoundTrip() {
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, value);
    // None of the folders in this path exist beforehand, so a successful write means the store
    // creates them.
    const QString file = m_dir.filePath(QStringLiteral("roundtrip/KORVA/Velmora.ini"));
    SettingsStore store(file);
    QVERIFY(store.WriteSetting(key, name, value));
    // A second store reads the file again: nothing is kept in memory.
    QCOMPARE(SettingsStore(file).ReadSetting(key, name), value);
}

void tst_SettingsStore::absentReadsEmptyAndCreatesNothing() {
    const QString file = m_dir.filePath(QStringLiteral("absent/Velmora.ini"));
    const SettingsStore store(file);
    // An absent value reads as an empty QString, and the read leaves no file behind.
    QCOMPARE(store.ReadSetting(SettingsKeys::MainForm, QStringLiteral("Top")), QString());
    QVERIFY(!QFile::exists(file));
}

void tst_SettingsStore::failedWriteReturnsFalseAndKeepsValue() {
    // A folder that cannot be made: its place is taken by a file.
    QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The first folder in this path is the file just made, so no folder can be created under it.
    SettingsStore blocked(m_dir.filePath(QStringLiteral("blocker/KORVA/Velmora.ini")));
    QVERIFY(!blocked.WriteSetting(SettingsKeys::Product, QStringLiteral("UserName"),
                                  QStringLiteral("A")));
    // After the failed write nothing reads back, which shows the value was not held in memory.
    QCOMPARE(blocked.ReadSetting(SettingsKeys::Product, QStringLiteral("UserName")), QString());

    // A read-only file; root writes those anyway.
    if (geteuid() == 0)
        return;
    // The first write succeeds. The file is then made read-only for its owner, so the second write
    // fails and "A" stays.
    const QString file = m_dir.filePath(QStringLiteral("readonly.ini"));
    SettingsStore store(file);
    QVERIFY(
        store.WriteSetting(SettingsKeys::Product, QStringLiteral("UserName"), QStringLiteral("A")));
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    QVERIFY(!store.WriteSetting(SettingsKeys::Product, QStringLiteral("UserName"),
                                QStringLiteral("B")));
    QCOMPARE(store.ReadSetting(SettingsKeys::Product, QStringLiteral("UserName")),
             QStringLiteral("A"));
}

void tst_SettingsStore::placementRoundTrip() {
    SettingsStore store(m_dir.filePath(QStringLiteral("placement.ini")));
    // The fields go in the order top, left, height, width, matching ReadPlacement's members. They
    // are strings, so a negative left and a fraction are kept exactly as written.
    store.WritePlacement(SettingsKeys::MainForm, {"120", "-45", "9000", "12000.5"});
    const Placement read = store.ReadPlacement(SettingsKeys::MainForm);
    QCOMPARE(read.top, QStringLiteral("120"));
    QCOMPARE(read.left, QStringLiteral("-45"));
    QCOMPARE(read.height, QStringLiteral("9000"));
    QCOMPARE(read.width, QStringLiteral("12000.5"));
    // The width is also an ordinary value named Width under the same key, so placement reads and
    // plain reads see the same data.
    QCOMPARE(store.ReadSetting(SettingsKeys::MainForm, QStringLiteral("Width")),
             QStringLiteral("12000.5"));
}

void tst_SettingsStore::placementFitsScreen_data() {
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("width");
    QTest::addColumn<bool>("fits");
    // The screen is 15360 x 11520 twips (1024 x 768 at 15 twips per pixel).
    QTest::newRow("whole screen") << "0"
                                  << "0"
                                  << "11520"
                                  << "15360" << true;
    // One twip past either size fails, while exactly the screen size fits, so both limits are
    // inclusive.
    QTest::newRow("one twip too wide") << "0"
                                       << "0"
                                       << "11520"
                                       << "15361" << false;
    QTest::newRow("one twip too high") << "0"
                                       << "0"
                                       << "11521"
                                       << "15360" << false;
    // A negative top or left fails even when the window is small.
    QTest::newRow("top -1") << "-1"
                            << "0"
                            << "100"
                            << "100" << false;
    QTest::newRow("left -10") << "0"
                              << "-10"
                              << "100"
                              << "100" << false;
    // Empty fields pass the check.
    QTest::newRow("all empty") << ""
                               << ""
                               << ""
                               << "" << true;
    // Text that is not a number does not fail the check: as the row name says, it is read as a
    // number, and "10abc" and "x" pass.
    QTest::newRow("text read as number") << "10abc"
                                         << "x"
                                         << "100"
                                         << "100" << true;
}

void tst_SettingsStore::placementFitsScreen() {
    QFETCH(QString, top);
    QFETCH(QString, left);
    QFETCH(QString, height);
    QFETCH(QString, width);
    QFETCH(bool, fits);
    // The screen width comes before the height: 15360 by 11520.
    QCOMPARE(PlacementFitsScreen({top, left, height, width}, 15360, 11520), fits);
}

QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_settingsstore.moc"
