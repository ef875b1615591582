/*
 * Tests RecentFiles, a list of four recent paths kept in a SettingsStore under
 * SettingsKeys::RecentFiles as numbered RecentFile entries, with the newest in entry 1. init gives
 * each case a fresh store whose file lies in a new temporary directory, so no case sees another's
 * list. cleanup releases the store before the directory that holds its file. The helpers stored
 * and store read and write those entries directly, so a case can seed the settings before
 * RecentFiles reads them or check what RecentFiles wrote.
 */
#include "common/settingsstore.h"
#include "documents/recentfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class tst_RecentFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void newestFirstOldestFallsOut();
    void listedFileKeepsItsPlace();
    void emptyEntriesAreNotCopied();
    void comparedExactly();
    void linksAndSpellingsListTheFileOnce();

private:
    // Entry numbers start at 1, and entry 1 holds the newest path.
    QString stored(int entry) const {
        return m_settings->ReadSetting(SettingsKeys::RecentFiles,
                                       QStringLiteral("RecentFile%1").arg(entry));
    }
    void store(int entry, const QString& path) {
        m_settings->WriteSetting(SettingsKeys::RecentFiles,
                                 QStringLiteral("RecentFile%1").arg(entry), path);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_settings;
};

void tst_RecentFiles::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_settings = std::make_unique<SettingsStore>(m_dir->filePath(QStringLiteral("Velmora.ini")));
}

void tst_RecentFiles::cleanup() {
    // The store goes first, so it is destroyed while the directory holding its file still exists.
    m_settings.reset();
    m_dir.reset();
}

void tst_RecentFiles::newestFirstOldestFallsOut() {
    RecentFiles recent(*m_settings);
    // A fresh store gives four empty strings: the list always has four slots, empty ones included.
    QCOMPARE(recent.entries(), QStringList({"", "", "", ""}));
    // Five new paths go into four slots: each add returns true, and A, the oldest, falls out.
    for (const char* path : {"/w/A.html", "/w/B.html", "/w/C.html", "/w/D.html", "/w/E.html"})
        QVERIFY(recent.AddRecentFile(QString::fromLatin1(path)));
    QCOMPARE(recent.entries(), QStringList({"/w/E.html", "/w/D.html", "/w/C.html", "/w/B.html"}));
    // Nothing is cached: a second object over the same store sees the same list.
    QCOMPARE(stored(1), QStringLiteral("/w/E.html"));
    QCOMPARE(RecentFiles(*m_settings).entries(), recent.entries());
}

void tst_RecentFiles::listedFileKeepsItsPlace() {
    RecentFiles recent(*m_settings);
    for (const char* path : {"/w/A.html", "/w/B.html", "/w/C.html"})
        recent.AddRecentFile(QString::fromLatin1(path));
    QVERIFY(recent.IsRecentFile(QStringLiteral("/w/A.html")));
    // A listed path returns false and stays where it is: A remains third instead of moving to the
    // front.
    QVERIFY(!recent.AddRecentFile(QStringLiteral("/w/A.html")));
    QCOMPARE(recent.entries(), QStringList({"/w/C.html", "/w/B.html", "/w/A.html", ""}));
}

void tst_RecentFiles::emptyEntriesAreNotCopied() {
    // Entry 2 is left unset, so the shift has a gap to cross.
    store(1, QStringLiteral("/w/one.html"));
    store(3, QStringLiteral("/w/three.html"));
    store(4, QStringLiteral("/w/four.html"));
    RecentFiles recent(*m_settings);
    recent.PushRecentFile(QStringLiteral("/w/new.html"));
    // Entry 2 was empty, so entry 3 keeps its value instead of being cleared;
    // entry 4 takes the old entry 3.
    QCOMPARE(recent.entries(),
             QStringList({"/w/new.html", "/w/one.html", "/w/three.html", "/w/three.html"}));
}

void tst_RecentFiles::comparedExactly() {
    RecentFiles recent(*m_settings);
    recent.AddRecentFile(QStringLiteral("/w/Index.html"));
    // Paths are compared exactly, case included, so the second spelling counts as a new file and
    // goes to the front.
    QVERIFY(!recent.IsRecentFile(QStringLiteral("/w/index.html")));
    QVERIFY(recent.AddRecentFile(QStringLiteral("/w/index.html")));
    QCOMPARE(recent.entries().first(), QStringLiteral("/w/index.html"));
}

void tst_RecentFiles::linksAndSpellingsListTheFileOnce() {
    const QString real = m_dir->filePath(QStringLiteral("page.html"));
    const QString link = m_dir->filePath(QStringLiteral("link.html"));
    QFile file(real);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The link points at page.html in the same temporary directory; where links cannot be made,
    // the case is skipped rather than failed.
    if (!QFile::link(real, link))
        QSKIP("this file system makes no symbolic links");
    // canonicalFilePath resolves the link and any "." segment to the one real path, which is the
    // form the list is expected to hold.
    const QString canonical = QFileInfo(real).canonicalFilePath();
    RecentFiles recent(*m_settings);
    QVERIFY(recent.AddRecentFile(link));
    QCOMPARE(recent.entries().first(), canonical);
    // The real path and the "/./" spelling both resolve to the canonical path already listed, so
    // neither is added and the list keeps one entry.
    QVERIFY(!recent.AddRecentFile(real));
    QVERIFY(!recent.AddRecentFile(m_dir->path() + QStringLiteral("/./page.html")));
    QCOMPARE(recent.entries(), QStringList({canonical, "", "", ""}));
}

QTEST_GUILESS_MAIN(tst_RecentFiles)
#include "tst_recentfiles.moc"
