/*
 * Exercises PageFiles on real files, calling ReadPage and WritePage with a null parent. Each test
 * then checks the bytes on disk, the messages shown and, after a write, the DocumentFile passed
 * in. Prompts are answered from a queue filled before the call, and a Yes or No decides whether a
 * read or write goes ahead. Written text gets the file's own line ends, CRLF for a new record.
 * WritePage updates the record in place. Writes are expected to keep hard links and the mode, and,
 * when run as root, the owner of the file they overwrite.
 */
#include "documents/pagefiles.h"
#include "testfiles.h"
#include "testservices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using Answer = MessageBoxes::Answer;

// Reading and writing pages, byte for byte, with no window.
class tst_PageFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void unchangedPagesSaveByteForByte_data();
    void unchangedPagesSaveByteForByte();
    void onlyRegularTextFilesOpen_data();
    void onlyRegularTextFilesOpen();
    void unencodableCharacterOffersUtf8();
    void failedSaveNamesTheFileAndKeepsTheOld();
    void fileChangedOnDiskAsksBeforeOverwriting();
    void saveOverTheOpenLimitAsks();
    void hardLinkedFileKeepsBothNamesEqual();
    void ownerGroupAndModeSurviveASave();

private:
    // Replaced by init for each test, so queued answers and shown messages never carry over
    // between tests.
    std::unique_ptr<TestServices> t;
};

// QtTest calls init before every test function.
void tst_PageFiles::init() {
    t = std::make_unique<TestServices>();
}

void tst_PageFiles::unchangedPagesSaveByteForByte_data() {
    QTest::addColumn<QString>("name");
    // A page that does not end with a line end gets one, in its own style.
    QTest::addColumn<QByteArray>("appended");
    QTest::newRow("cp932") << "cp932-page.html" << QByteArray();
    QTest::newRow("utf8 with bom") << "utf8-bom.html" << QByteArray();
    QTest::newRow("utf8 without bom") << "utf8-nobom.html" << QByteArray();
    // An LF-only page gets LF added and the page with invalid bytes gets CRLF. The other three
    // rows add nothing.
    QTest::newRow("lf only") << "lf-only.html" << QByteArray("\n");
    QTest::newRow("invalid bytes") << "invalid-bytes.html" << QByteArray("\r\n");
}

void tst_PageFiles::unchangedPagesSaveByteForByte() {
    QFETCH(QString, name);
    QFETCH(QByteArray, appended);
    const QString copy = t->path(name);
    QVERIFY(QFile::copy(fixture(name.toLatin1()), copy));
    // Rows without unknown bytes leave this queued answer unused.
    t->messages.answers.enqueue(Answer::Yes); // opening a page with unknown bytes asks
    const PageFiles files(t->services);
    std::optional<LoadedPage> page = files.ReadPage(nullptr, copy);
    QVERIFY(page);
    QCOMPARE(page->file.path, copy);
    // Writing back the text and record exactly as read must give the fixture's bytes plus the
    // appended line end.
    QVERIFY(files.WritePage(nullptr, page->file, page->text));
    QCOMPARE(readAll(copy), readAll(fixture(name.toLatin1())) + appended);
}

void tst_PageFiles::onlyRegularTextFilesOpen_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expectedStart");
    const QString cannotOpen = QStringLiteral("ﾌｧｲﾙを開くことができません。: ");
    QTest::newRow("missing") << "missing" << cannotOpen;
    QTest::newRow("folder") << "folder" << cannotOpen;
    // Reading a FIFO would wait for a writer for ever.
    QTest::newRow("fifo") << "fifo" << cannotOpen;
    QTest::newRow("device") << "device" << cannotOpen;
    QTest::newRow("binary") << "binary"
                            << QStringLiteral("このﾌｧｲﾙはﾃｷｽﾄではないため開けません。: ");
}

void tst_PageFiles::onlyRegularTextFilesOpen() {
    QFETCH(QString, kind);
    QFETCH(QString, expectedStart);
    QString path = t->path(kind);
    // Builds what the row names. For missing, nothing is created. The binary file is given length
    // 5 because its NUL byte would otherwise end the array after ab.
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("device"))
        path = QStringLiteral("/dev/zero");
    else if (kind == QLatin1String("binary"))
        writeAll(path, QByteArray("ab\0cd", 5));

    // Every kind is refused with an empty result and exactly one message: the row's prefix
    // followed by the path.
    QVERIFY(!PageFiles(t->services).ReadPage(nullptr, path));
    QCOMPARE(t->messages.shown.size(), 1);
    QCOMPARE(t->messages.shown[0].text, expectedStart + path);
    QCOMPARE(t->messages.shown[0].title, QStringLiteral("ﾌｧｲﾙｵｰﾌﾟﾝ"));
    QCOMPARE(t->messages.shown[0].icon, MessageBoxes::Icon::Exclamation);
}

void tst_PageFiles::unencodableCharacterOffersUtf8() {
    const QString path = t->path(QStringLiteral("emoji.html"));
    writeAll(path, "old\r\n");
    const PageFiles files(t->services);
    // A file with no declaration reads as Cp932.
    DocumentFile file = files.ReadPage(nullptr, path)->file;

    t->messages.answers.enqueue(Answer::No);
    // No to UTF-8 makes the write fail: the file keeps its old bytes and the record keeps Cp932.
    QVERIFY(!files.WritePage(nullptr, file, QStringLiteral("あ😀\n")));
    QVERIFY(t->messages.shown.last().text.contains(QStringLiteral("😀")));
    QVERIFY(t->messages.shown.last().text.contains(QStringLiteral("U+1F600")));
    QCOMPARE(readAll(path), QByteArray("old\r\n"));
    QCOMPARE(file.format.encoding, TextEncoding::Cp932);

    t->messages.answers.enqueue(Answer::Yes);
    // Yes writes UTF-8 without a BOM, with CRLF line ends, and switches the record passed in to
    // UTF-8.
    QVERIFY(files.WritePage(nullptr, file, QStringLiteral("あ😀\n")));
    QCOMPARE(readAll(path), QStringLiteral("あ😀\r\n").toUtf8());
    QCOMPARE(file.format.encoding, TextEncoding::Utf8);
}

void tst_PageFiles::failedSaveNamesTheFileAndKeepsTheOld() {
    // A folder where the file should be: nothing can be written there.
    const QString path = t->path(QStringLiteral("page.html"));
    QVERIFY(QDir().mkpath(path));
    DocumentFile file{path, {}, {}};
    QVERIFY(!PageFiles(t->services).WritePage(nullptr, file, QStringLiteral("x")));
    QCOMPARE(t->messages.shown.size(), 1);
    // The message starts with the path and a CRLF, and more text follows after them.
    QVERIFY(t->messages.shown[0].text.startsWith(path + QStringLiteral("\r\n")));
    QVERIFY(t->messages.shown[0].text.size() > path.size() + 2);
    QCOMPARE(t->messages.shown[0].icon, MessageBoxes::Icon::Exclamation);
    QVERIFY(QFileInfo(path).isDir());
}

void tst_PageFiles::fileChangedOnDiskAsksBeforeOverwriting() {
    const QString path = t->path(QStringLiteral("shared.html"));
    writeAll(path, "mine\r\n");
    const PageFiles files(t->services);
    DocumentFile file = files.ReadPage(nullptr, path)->file;
    // Another writer changes the file after it was read, and the longer text changes its size as
    // well.
    writeAll(path, "theirs, longer\r\n");

    t->messages.answers.enqueue(Answer::No);
    // No leaves the other program's bytes untouched and returns false.
    QVERIFY(!files.WritePage(nullptr, file, QStringLiteral("edited\n")));
    QCOMPARE(t->messages.shown.last().text,
             path + QStringLiteral("\r\nこのﾌｧｲﾙは他のﾌﾟﾛｸﾞﾗﾑによって変更されています。"
                                   "上書きしますか ?"));
    QCOMPARE(t->messages.shown.last().buttons, MessageBoxes::Buttons::YesNo);
    QCOMPARE(readAll(path), QByteArray("theirs, longer\r\n"));

    t->messages.answers.enqueue(Answer::Yes);
    QVERIFY(files.WritePage(nullptr, file, QStringLiteral("edited\n")));
    QCOMPARE(readAll(path), QByteArray("edited\r\n"));
    // The program's own save is no change behind its back.
    const qsizetype asked = t->messages.shown.size();
    // The last write updated the record passed in, so this write finds no change on disk and asks
    // nothing.
    QVERIFY(files.WritePage(nullptr, file, QStringLiteral("again\n")));
    QCOMPARE(t->messages.shown.size(), asked);
}

void tst_PageFiles::saveOverTheOpenLimitAsks() {
    const QString path = t->path(QStringLiteral("large.html"));
    // SizeLimit characters plus the appended CRLF give SizeLimit + 2 bytes, which is over the
    // limit.
    const QString text(PageFiles::SizeLimit, u'a');
    DocumentFile file{path, {}, {}};
    t->messages.answers.enqueue(Answer::No);
    // No creates no file, and the YesNo question starts with the path.
    QVERIFY(!PageFiles(t->services).WritePage(nullptr, file, text));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(t->messages.shown.last().buttons, MessageBoxes::Buttons::YesNo);
    QVERIFY(t->messages.shown.last().text.startsWith(path));

    t->messages.answers.enqueue(Answer::Yes);
    QVERIFY(PageFiles(t->services).WritePage(nullptr, file, text));
    QCOMPARE(QFileInfo(path).size(), PageFiles::SizeLimit + 2);

    // Exactly at the limit nothing is asked.
    const qsizetype asked = t->messages.shown.size();
    // SizeLimit - 2 characters plus CRLF make exactly SizeLimit bytes. This overwrites the file
    // just written, whose state the record already holds.
    QVERIFY(PageFiles(t->services).WritePage(nullptr, file, text.left(PageFiles::SizeLimit - 2)));
    QCOMPARE(t->messages.shown.size(), asked);
}

void tst_PageFiles::hardLinkedFileKeepsBothNamesEqual() {
    const QString path = t->path(QStringLiteral("page.html"));
    const QString other = t->path(QStringLiteral("other-name.html"));
    writeAll(path, "old\r\n");
    // Makes a second name for the same file.
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    DocumentFile file{path, {}, {}};
    QVERIFY(PageFiles(t->services).WritePage(nullptr, file, QStringLiteral("new\n")));
    QCOMPARE(readAll(path), QByteArray("new\r\n"));
    // Both names read the new bytes, so the write changed the existing file rather than placing a
    // new one at path.
    QCOMPARE(readAll(other), QByteArray("new\r\n"));
}

void tst_PageFiles::ownerGroupAndModeSurviveASave() {
    const QString path = t->path(QStringLiteral("page.html"));
    writeAll(path, "old\r\n");
    const QByteArray name = QFile::encodeName(path);
    // The mode 02640 sets the setgid bit, read-write for the owner and read for the group.
    QCOMPARE(::chmod(name.constData(), 02640), 0);
    // Only root can hand a file to another owner; the mode is checked as
    // any user.
    const bool root = ::geteuid() == 0;
    // Only root changes the owner, here to 65534 for both user and group.
    if (root)
        QCOMPARE(::chown(name.constData(), 65534, 65534), 0);

    DocumentFile file{path, {}, {}};
    QVERIFY(PageFiles(t->services).WritePage(nullptr, file, QStringLiteral("new\n")));
    struct stat facts {};
    QCOMPARE(::stat(name.constData(), &facts), 0);
    // Masking with 07777 keeps the permission and special bits and drops the file type bits.
    QCOMPARE(facts.st_mode & 07777, 02640u);
    // Runs without root end here, after the mode has been checked.
    if (!root)
        QSKIP("the owner can only be changed by root; the mode was checked");
    QCOMPARE(facts.st_uid, uid_t(65534));
    QCOMPARE(facts.st_gid, gid_t(65534));
}

QTEST_GUILESS_MAIN(tst_PageFiles)
#include "tst_pagefiles.moc"
