/*
 * Checks PageFiles, which reads pages and writes them back, and decideSave, which works out a
 * save's questions, final encoding and bytes from a SaveRequest. TestServices gives each test a
 * scratch path per name, a queue of answers the questions consume in turn, and a record of every
 * message shown, so the flow runs with no window. The tests cover byte-exact round trips, which
 * files may be opened, the order and default buttons of save questions, refusals, and effects on
 * disk: failed writes, changes by other programs, the size limit, hard links, and owner and mode.
 */
#include "pagefiles/pagefiles.h"
#include "testfiles.h"
#include "testservices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using Answer = MessageBoxes::Answer;
using Kind = SaveQuestion::Kind;

namespace {

// Builds a TextFormat from just an encoding and a byte-order-mark flag; any other fields keep
// their defaults.
TextFormat formatOf(TextEncoding encoding, bool bom = false) {
    TextFormat format;
    format.encoding = encoding;
    format.bom = bom;
    return format;
}

// Maps each question kind to the short name used in the data rows' question lists.
QString kindName(Kind kind) {
    switch (kind) {
    case Kind::Unencodable:
        return QStringLiteral("unencodable");
    case Kind::DeclarationDisagrees:
        return QStringLiteral("declaration");
    case Kind::TooLarge:
        return QStringLiteral("size");
    case Kind::ChangedOnDisk:
        return QStringLiteral("changed");
    }
    return {};
}

} // namespace

// Reading and writing pages, byte for byte, with no window.
class tst_PageFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this before each test function and before each data row, so every case gets a
    // new TestServices with an empty answer queue and message record.
    void init();
    void unchangedPagesSaveByteForByte_data();
    void unchangedPagesSaveByteForByte();
    void onlyRegularTextFilesOpen_data();
    void onlyRegularTextFilesOpen();
    void saveDecision_data();
    void saveDecision();
    void saveRefusals_data();
    void saveRefusals();
    void unencodableCharacterOffersUtf8();
    void failedSaveNamesTheFileAndKeepsTheOld();
    void fileChangedOnDiskAsksBeforeOverwriting();
    void saveOverTheOpenLimitAsks();
    void hardLinkedFileKeepsBothNamesEqual();
    void ownerGroupAndModeSurviveASave();

private:
    std::unique_ptr<TestServices> t;
};

void tst_PageFiles::init() {
    t = std::make_unique<TestServices>();
}

// Each name is a fixture file, compared byte for byte after a read and write with no edits.
void tst_PageFiles::unchangedPagesSaveByteForByte_data() {
    QTest::addColumn<QString>("name");
    // A page that does not end with a line end gets one, in its own style.
    QTest::addColumn<QByteArray>("appended");
    QTest::newRow("cp932") << "cp932-page.html" << QByteArray();
    QTest::newRow("utf8 with bom") << "utf8-bom.html" << QByteArray();
    QTest::newRow("utf8 without bom") << "utf8-nobom.html" << QByteArray();
    QTest::newRow("lf only") << "lf-only.html" << QByteArray("\n");
    QTest::newRow("invalid bytes") << "invalid-bytes.html" << QByteArray("\r\n");
}

// Works on a copy in the scratch area so the fixture itself is never rewritten. The result must
// equal the fixture plus only the line end added at the end.
void tst_PageFiles::unchangedPagesSaveByteForByte() {
    QFETCH(QString, name);
    QFETCH(QByteArray, appended);
    const QString copy = t->path(name);
    QVERIFY(QFile::copy(fixture(name.toLatin1()), copy));
    t->messages.answers.enqueue(Answer::Yes); // opening a page with unknown bytes asks
    const PageFiles files(t->services);
    std::optional<LoadedPage> page = files.readPage(nullptr, copy);
    QVERIFY(page);
    QCOMPARE(page->file.path, copy);
    QVERIFY(files.writePage(nullptr, page->file, page->text));
    QCOMPARE(readAll(copy), readAll(fixture(name.toLatin1())) + appended);
}

// Every failure shows one message whose text is the prefix followed by the path. Binary files get
// their own wording.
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

// Creates the requested kind of path. "missing" creates nothing, a folder is made with mkpath, a
// FIFO with mkfifo, "device" points at /dev/zero, and "binary" writes a file with a NUL byte in
// the middle.
void tst_PageFiles::onlyRegularTextFilesOpen() {
    QFETCH(QString, kind);
    QFETCH(QString, expectedStart);
    QString path = t->path(kind);
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("device"))
        path = QStringLiteral("/dev/zero");
    else if (kind == QLatin1String("binary"))
        writeAll(path, QByteArray("ab\0cd", 5));

    // readPage returns an empty optional and shows exactly one exclamation message with the open
    // title.
    QVERIFY(!PageFiles(t->services).readPage(nullptr, path));
    QCOMPARE(t->messages.shown.size(), 1);
    QCOMPARE(t->messages.shown[0].text, expectedStart + path);
    QCOMPARE(t->messages.shown[0].title, QStringLiteral("ﾌｧｲﾙｵｰﾌﾟﾝ"));
    QCOMPARE(t->messages.shown[0].icon, MessageBoxes::Icon::Exclamation);
}

void tst_PageFiles::saveDecision_data() {
    QTest::addColumn<SavePurpose>("purpose");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextFormat>("format");
    // The file changed on disk since the document last saw it.
    QTest::addColumn<bool>("changedOnDisk");
    // A declaration question answered earlier, as the declared charset and the file's encoding
    // name joined by "|". When it matches the page, that question is not asked again.
    QTest::addColumn<QString>("declarationAnswered");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("bytes");

    const auto save = SavePurpose::Save;
    const auto convert = SavePurpose::Convert;
    const auto preview = SavePurpose::Preview;
    const TextFormat sjis = formatOf(TextEncoding::Cp932);
    const QString sjisPage = QStringLiteral("<META charset=\"Shift_JIS\">\n");
    // Exactly SizeLimit characters, so with the CRLF the save adds the bytes are SizeLimit + 2,
    // which is over the limit.
    const QString large(PageFiles::SizeLimit, u'a');
    const QByteArray largeBytes = QByteArray(PageFiles::SizeLimit, 'a') + "\r\n";

    // Encodable text asks nothing. The newline becomes CRLF, and a final line end is added.
    QTest::newRow("nothing to ask")
        << save << "<P>あ</P>" << sjis << false << QString() << QStringList() << TextEncoding::Cp932
        << QByteArray("<P>\x82\xa0</P>\r\n");
    // The emoji cannot be held by Shift_JIS, so UTF-8 is offered. The resulting bytes are UTF-8,
    // with the META charset rewritten to match.
    QTest::newRow("UTF-8 offered, the declaration follows")
        << save << sjisPage + "😀" << sjis << false << QString() << QStringList{"unencodable"}
        << TextEncoding::Utf8 << QByteArray("<META charset=\"UTF-8\">\r\n\xf0\x9f\x98\x80\r\n");
    // The questions come in a fixed order: encoding first, then size, then the change on disk.
    QTest::newRow("UTF-8 offered, then the size, then the change on disk")
        << save << "😀" + large << sjis << true << QString()
        << QStringList{"unencodable", "size", "changed"} << TextEncoding::Utf8
        << "\xf0\x9f\x98\x80" + largeBytes;
    // A declaration that disagrees with the file's encoding is asked about, but the bytes stay
    // Cp932 and the declaration is written unchanged.
    QTest::newRow("declaration, then the size, then the change on disk")
        << save << "<META charset=\"EUC-JP\">" + large << sjis << true << QString()
        << QStringList{"declaration", "size", "changed"} << TextEncoding::Cp932
        << "<META charset=\"EUC-JP\">" + largeBytes;
    QTest::newRow("declaration answered before")
        << save << "<META charset=\"EUC-JP\">" << sjis << false << "euc-jp|Shift_JIS"
        << QStringList() << TextEncoding::Cp932 << QByteArray("<META charset=\"EUC-JP\">\r\n");
    // A file read with a BOM is saved as UTF-8 with the BOM, despite the Shift_JIS declaration,
    // and nothing is asked.
    QTest::newRow("a byte order mark outweighs the declaration")
        << save << sjisPage << formatOf(TextEncoding::Utf8, true) << false << QString()
        << QStringList() << TextEncoding::Utf8
        << "\xef\xbb\xbf" + sjisPage.toUtf8().replace("\n", "\r\n");
    // Convert rewrites the declaration to the target encoding without any declaration question.
    QTest::newRow("convert rewrites the declaration and asks nothing more")
        << convert << sjisPage + "あ" << formatOf(TextEncoding::EucJp) << false << QString()
        << QStringList() << TextEncoding::EucJp
        << QByteArray("<META charset=\"EUC-JP\">\r\n\xa4\xa2\r\n");
    // A lowercase, unquoted utf-8 declaration already counts as UTF-8 and is left as typed.
    QTest::newRow("convert keeps a declaration that means the encoding already")
        << convert << "<meta charset=utf-8>" << formatOf(TextEncoding::Utf8) << false << QString()
        << QStringList() << TextEncoding::Utf8 << QByteArray("<meta charset=utf-8>\r\n");
    // Convert skips the declaration question but still asks about the size.
    QTest::newRow("convert asks about the size")
        << convert << large << sjis << false << QString() << QStringList{"size"}
        << TextEncoding::Cp932 << largeBytes;
    // Preview asks nothing, even when the text is unencodable, too large and changed on disk. It
    // writes UTF-8 with a BOM and a UTF-8 declaration.
    QTest::newRow("preview asks nothing and marks its UTF-8")
        << preview << sjisPage + "😀" + large << sjis << true << QString() << QStringList()
        << TextEncoding::Utf8
        << "\xef\xbb\xbf<META charset=\"UTF-8\">\r\n\xf0\x9f\x98\x80" + largeBytes;
}

// The file's stamp is a fixed time and a size of 10. onDisk copies it, so the file looks unchanged
// unless the row raises the size to 11; a size difference alone is enough to count as a change.
void tst_PageFiles::saveDecision() {
    QFETCH(SavePurpose, purpose);
    QFETCH(QString, text);
    QFETCH(TextFormat, format);
    QFETCH(bool, changedOnDisk);
    QFETCH(QString, declarationAnswered);
    QFETCH(QStringList, questions);
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, bytes);

    SaveRequest request;
    request.purpose = purpose;
    request.text = text;
    request.file = DocumentFile{QStringLiteral("/site/page.html"), format,
                                FileStamp{QDateTime(QDate(2026, 12, 1), QTime(9, 0)), 10}};
    request.onDisk = request.file.stamp;
    if (changedOnDisk)
        request.onDisk.size = 11;
    request.declarationAnswered = declarationAnswered;

    const SaveDecision decision = decideSave(request);
    QVERIFY(!decision.refused);
    QStringList asked;
    for (const SaveQuestion& question : decision.questions) {
        asked.append(kindName(question.kind));
        // Enter must not write what cannot be opened again.
        QCOMPARE(question.defaultButton,
                 question.kind == Kind::TooLarge ? Answer::No : Answer::Yes);
    }
    QCOMPARE(asked, questions);
    QCOMPARE(decision.format.encoding, encoding);
    QCOMPARE(decision.bytes, bytes);
}

// Cases where no encoding can hold a character, so the save is refused instead of asked about.
void tst_PageFiles::saveRefusals_data() {
    QTest::addColumn<SavePurpose>("purpose");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("refusal");
    // ISO-2022-JP cannot hold the emoji, and Convert offers no other encoding, so the save is
    // refused.
    QTest::newRow("convert offers no other encoding")
        << SavePurpose::Convert << "a😀" << TextEncoding::Iso2022Jp
        << "「😀」(U+1F600) は ISO-2022-JP で保存できない文字です。";
    // A lone surrogate pasted from elsewhere: no encoding holds it.
    const QString lone(QChar(char16_t(0xD800)));
    // A file already in UTF-8 cannot be offered UTF-8 again.
    QTest::newRow("UTF-8 is not offered instead of itself")
        << SavePurpose::Save << lone << TextEncoding::Utf8
        << "「" + lone + "」(U+D800) は UTF-8 で保存できない文字です。";
    // The refusal names Shift_JIS, the file's own encoding, because UTF-8 cannot hold the
    // surrogate either.
    QTest::newRow("UTF-8 is not offered when it cannot hold it either")
        << SavePurpose::Save << lone << TextEncoding::Cp932
        << "「" + lone + "」(U+D800) は Shift_JIS で保存できない文字です。";
}

// Both layers must agree: decideSave reports the refusal, and savePage writes nothing. It shows a
// single OK-only message naming the character and its code point, and the file is never created.
void tst_PageFiles::saveRefusals() {
    QFETCH(SavePurpose, purpose);
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, refusal);
    const QString path = t->path(QStringLiteral("refused.html"));
    SaveRequest request;
    request.purpose = purpose;
    request.text = text;
    request.file = DocumentFile{path, formatOf(encoding), {}};
    QVERIFY(decideSave(request).refused);
    QVERIFY(!PageFiles(t->services).savePage(nullptr, request).written);
    QCOMPARE(t->messages.shown.size(), 1);
    QCOMPARE(t->messages.shown[0].text, refusal);
    QCOMPARE(t->messages.shown[0].buttons, MessageBoxes::Buttons::Ok);
    QCOMPARE(t->messages.shown[0].icon, MessageBoxes::Icon::Exclamation);
    QVERIFY(!QFileInfo::exists(path));
}

// A plain ASCII file reads as Cp932. Answering No to the UTF-8 offer leaves the disk and
// file.format untouched. Answering Yes writes UTF-8 with CRLF and updates file.format in place, so
// writePage changes the DocumentFile it is given.
void tst_PageFiles::unencodableCharacterOffersUtf8() {
    const QString path = t->path(QStringLiteral("emoji.html"));
    writeAll(path, "old\r\n");
    const PageFiles files(t->services);
    DocumentFile file = files.readPage(nullptr, path)->file;

    t->messages.answers.enqueue(Answer::No);
    QVERIFY(!files.writePage(nullptr, file, QStringLiteral("あ😀\n")));
    QVERIFY(t->messages.shown.last().text.contains(QStringLiteral("😀")));
    QVERIFY(t->messages.shown.last().text.contains(QStringLiteral("U+1F600")));
    QCOMPARE(readAll(path), QByteArray("old\r\n"));
    QCOMPARE(file.format.encoding, TextEncoding::Cp932);

    t->messages.answers.enqueue(Answer::Yes);
    QVERIFY(files.writePage(nullptr, file, QStringLiteral("あ😀\n")));
    QCOMPARE(readAll(path), QStringLiteral("あ😀\r\n").toUtf8());
    QCOMPARE(file.format.encoding, TextEncoding::Utf8);
}

void tst_PageFiles::failedSaveNamesTheFileAndKeepsTheOld() {
    // A folder where the file should be: nothing can be written there.
    const QString path = t->path(QStringLiteral("page.html"));
    QVERIFY(QDir().mkpath(path));
    // The format and stamp are left at their defaults; the folder at the path is what makes the
    // write fail.
    DocumentFile file{path, {}, {}};
    QVERIFY(!PageFiles(t->services).writePage(nullptr, file, QStringLiteral("x")));
    QCOMPARE(t->messages.shown.size(), 1);
    // What failed and where in Japanese, then the system's own reason.
    const QString failed = QStringLiteral("ﾌｧｲﾙを保存できませんでした。: ") + path + QStringLiteral("\r\n");
    QVERIFY(t->messages.shown[0].text.startsWith(failed));
    // The message must be longer than the prefix, so some reason text follows it.
    QVERIFY(t->messages.shown[0].text.size() > failed.size());
    QCOMPARE(t->messages.shown[0].icon, MessageBoxes::Icon::Exclamation);
    // The failed save leaves the folder where it was.
    QVERIFY(QFileInfo(path).isDir());
}

// The other writer makes the file longer, so its size no longer matches the stamp taken at
// reading. The question is the path, a CRLF and the overwrite text, asked with Yes and No buttons.
void tst_PageFiles::fileChangedOnDiskAsksBeforeOverwriting() {
    const QString path = t->path(QStringLiteral("shared.html"));
    writeAll(path, "mine\r\n");
    const PageFiles files(t->services);
    DocumentFile file = files.readPage(nullptr, path)->file;
    writeAll(path, "theirs, longer\r\n");

    t->messages.answers.enqueue(Answer::No);
    QVERIFY(!files.writePage(nullptr, file, QStringLiteral("edited\n")));
    QCOMPARE(t->messages.shown.last().text,
             path + QStringLiteral("\r\nこのﾌｧｲﾙは他のﾌﾟﾛｸﾞﾗﾑによって変更されています。"
                                   "上書きしますか ?"));
    QCOMPARE(t->messages.shown.last().buttons, MessageBoxes::Buttons::YesNo);
    QCOMPARE(readAll(path), QByteArray("theirs, longer\r\n"));

    t->messages.answers.enqueue(Answer::Yes);
    QVERIFY(files.writePage(nullptr, file, QStringLiteral("edited\n")));
    QCOMPARE(readAll(path), QByteArray("edited\r\n"));
    // The program's own save is no change behind its back.
    const qsizetype asked = t->messages.shown.size();
    QVERIFY(files.writePage(nullptr, file, QStringLiteral("again\n")));
    QCOMPARE(t->messages.shown.size(), asked);
}

// SizeLimit characters plus the added CRLF come to SizeLimit + 2 bytes, so the save asks, with No
// as the default. Answering No creates no file; answering Yes writes all SizeLimit + 2 bytes.
void tst_PageFiles::saveOverTheOpenLimitAsks() {
    const QString path = t->path(QStringLiteral("large.html"));
    const QString text(PageFiles::SizeLimit, u'a');
    DocumentFile file{path, {}, {}};
    t->messages.answers.enqueue(Answer::No);
    QVERIFY(!PageFiles(t->services).writePage(nullptr, file, text));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(t->messages.shown.last().buttons, MessageBoxes::Buttons::YesNo);
    QCOMPARE(t->messages.shown.last().defaultButton, Answer::No);
    QVERIFY(t->messages.shown.last().text.startsWith(path));

    t->messages.answers.enqueue(Answer::Yes);
    QVERIFY(PageFiles(t->services).writePage(nullptr, file, text));
    QCOMPARE(QFileInfo(path).size(), PageFiles::SizeLimit + 2);

    // Exactly at the limit nothing is asked.
    const qsizetype asked = t->messages.shown.size();
    // SizeLimit − 2 characters plus CRLF is exactly SizeLimit bytes, which asks nothing. The stamp
    // from the previous save also raises no change question.
    QVERIFY(PageFiles(t->services).writePage(nullptr, file, text.left(PageFiles::SizeLimit - 2)));
    QCOMPARE(t->messages.shown.size(), asked);
}

// Both names must show the new text, so the save has to write into the existing file that both
// names share. Replacing the directory entry under one name would leave the other name holding the
// old text.
void tst_PageFiles::hardLinkedFileKeepsBothNamesEqual() {
    const QString path = t->path(QStringLiteral("page.html"));
    const QString other = t->path(QStringLiteral("other-name.html"));
    writeAll(path, "old\r\n");
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    DocumentFile file{path, {}, {}};
    QVERIFY(PageFiles(t->services).writePage(nullptr, file, QStringLiteral("new\n")));
    QCOMPARE(readAll(path), QByteArray("new\r\n"));
    QCOMPARE(readAll(other), QByteArray("new\r\n"));
}

void tst_PageFiles::ownerGroupAndModeSurviveASave() {
    const QString path = t->path(QStringLiteral("page.html"));
    writeAll(path, "old\r\n");
    const QByteArray name = QFile::encodeName(path);
    // The mode 02640 includes the set-group-ID bit, and masking with 07777 compares the permission
    // and special bits together.
    QCOMPARE(::chmod(name.constData(), 02640), 0);
    // Only root can hand a file to another owner; the mode is checked as
    // any user.
    const bool root = ::geteuid() == 0;
    if (root)
        QCOMPARE(::chown(name.constData(), 65534, 65534), 0);

    DocumentFile file{path, {}, {}};
    QVERIFY(PageFiles(t->services).writePage(nullptr, file, QStringLiteral("new\n")));
    struct stat facts {};
    QCOMPARE(::stat(name.constData(), &facts), 0);
    QCOMPARE(facts.st_mode & 07777, 02640u);
    // The skip comes after the mode check, so users other than root still test the mode.
    if (!root)
        QSKIP("the owner can only be changed by root; the mode was checked");
    QCOMPARE(facts.st_uid, uid_t(65534));
    QCOMPARE(facts.st_gid, gid_t(65534));
}

QTEST_GUILESS_MAIN(tst_PageFiles)
#include "tst_pagefiles.moc"
