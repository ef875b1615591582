#include "encoding/quickdetection.h"
#include "findinfiles/folderreplace.h"
#include "findinfiles/foldersearch.h"
#include "pagefiles/fileplatform.h"
#include "testfiles.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Tower = QStringLiteral("東京タワー");
const QString Tree = QStringLiteral("スカイツリー");

// A copy of a fixture folder that the test may change.
void copyFolder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).path());
        QVERIFY(QFile::copy(source, target));
    }
}

FolderQuery queryFor(const QString& folder, const QString& text) {
    FolderQuery query;
    query.folder = folder;
    query.findText = text;
    return query;
}

struct Collected {
    int total = -1;
    QList<FoundFile> found;
    QList<SkippedFile> skipped;
    FolderSearchSummary summary;

    const FoundFile* file(const QString& relativePath) const {
        for (const FoundFile& f : found)
            if (f.relativePath == relativePath)
                return &f;
        return nullptr;
    }
    QString skipReason(const QString& relativePath) const {
        for (const SkippedFile& f : skipped)
            if (f.relativePath == relativePath)
                return f.reason;
        return {};
    }
};

Collected search(const FolderQuery& query, std::function<void(int)> onProgress = {},
                 std::atomic_bool* cancel = nullptr) {
    Collected c;
    std::atomic_bool never{false};
    std::atomic_bool& flag = cancel ? *cancel : never;
    FolderSearchSink sink;
    sink.started = [&](int total) { c.total = total; };
    sink.found = [&](FoundFile&& f) { c.found.append(std::move(f)); };
    sink.skipped = [&](SkippedFile&& f) { c.skipped.append(std::move(f)); };
    sink.progressed = [&](int done) {
        if (onProgress)
            onProgress(done);
    };
    c.summary = runFolderSearch(planFolderSearch(query), sink, flag);
    return c;
}

bool runningAsRoot() {
    return geteuid() == 0;
}

// While it lives, no file this process writes may grow past the given size
// (root included): a write beyond it fails with EFBIG, the signal that would
// end the process ignored. The limit and the signal's handling are restored
// at the end.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_old;
        lowered.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool isSet() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_set = false;
};

QStringList namesIn(const QString& folder) {
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(QDir(folder).relativeFilePath(it.next()));
    names.sort();
    return names;
}

} // namespace

class tst_FolderSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsThePageInEveryEncoding();
    void prefilterNeverLosesAMatch_data();
    void prefilterNeverLosesAMatch();
    void quickSearchAgreesWithDecoding_data();
    void quickSearchAgreesWithDecoding();
    void twinCodesTurnThePrefilterOff_data();
    void twinCodesTurnThePrefilterOff();
    void replaceChangesOnlyTheReplacedText();
    void aFileThatCannotBeReplacedIsListedAndTheOthersAreDone();
    void aReadOnlyFileFailsAndTheOthersAreDone();
    void aFailedWriteLeavesTheFileWholeAndTheOthersAreDone_data();
    void aFailedWriteLeavesTheFileWholeAndTheOthersAreDone();
    void linkLoopsEndAndFifosAreNeverOpened();
    void cancelStopsAfterTheCurrentFile();
    void theThreadDeliversResultsAndCanBeCancelled();
    void anInvalidExpressionSearchesNothing();
};

// Each page is read as opening reads it: the Japanese text is found in
// Shift_JIS, EUC-JP, ISO-2022-JP, UTF-8 and UTF-16 alike, on its own lines;
// binary files are skipped and listed, other names left alone, and a page
// past the size limit is searched and marked.
void tst_FolderSearch::findsThePageInEveryEncoding() {
    QTemporaryDir dir;
    copyFolder(fixture("findinfiles/site"), dir.path());
    QByteArray large(70000, 'x');
    large += "\n東京タワー\n";
    writeAll(dir.filePath(QStringLiteral("large.txt")), large);

    const Collected c = search(queryFor(dir.path(), Tower));
    QCOMPARE(c.total, 9);
    QVERIFY(!c.summary.cancelled);
    QCOMPARE(c.summary.filesWithMatches, 7);
    QCOMPARE(c.summary.matches, 19);
    const QList<std::pair<QString, QString>> pages = {
        {QStringLiteral("sjis.html"), QStringLiteral("Shift_JIS")},
        {QStringLiteral("eucjp.html"), QStringLiteral("EUC-JP")},
        {QStringLiteral("iso2022jp.txt"), QStringLiteral("ISO-2022-JP")},
        {QStringLiteral("utf8.htm"), QStringLiteral("UTF-8")},
        {QStringLiteral("utf16.txt"), QStringLiteral("UTF-16LE")},
        {QStringLiteral("sub/utf8bom.css"), QStringLiteral("UTF-8")},
    };
    for (const auto& [name, encoding] : pages) {
        const FoundFile* file = c.file(name);
        QVERIFY2(file, qPrintable(name));
        QCOMPARE(encodingName(file->format.encoding), encoding);
        QVERIFY(!file->tooLarge);
        QCOMPARE(file->matches.size(), 3);
        const FoundMatch& m = file->matches[1];
        QCOMPARE(m.line, 3);
        QCOMPARE(m.column, 3);
        QCOMPARE(m.lineText, QStringLiteral("<p>東京タワーの案内 Tokyo</p>"));
        QCOMPARE(m.lineText.mid(m.lineMark, m.length), Tower);
        QCOMPARE(file->matches[2].line, 4);
    }
    const FoundFile* large_ = c.file(QStringLiteral("large.txt"));
    QVERIFY(large_ && large_->tooLarge);
    QCOMPARE(large_->matches[0].line, 2);
    QVERIFY(!c.file(QStringLiteral("notes.dat")));
    QCOMPARE(c.skipReason(QStringLiteral("image.html")), QStringLiteral("ﾃｷｽﾄではありません。"));
}

// The byte prefilter may only say "no match" where decoding finds none:
// twin codes, the wave dash, folded case and half-width kana included. For
// the usual search (Japanese or ASCII text) it is on and passes over pages
// without the text undecoded.
void tst_FolderSearch::prefilterNeverLosesAMatch_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("active");
    QTest::newRow("kanji and kana") << Tower << false << true;
    QTest::newRow("ascii, folded") << QStringLiteral("TOKYO") << false << true;
    QTest::newRow("ascii, exact") << QStringLiteral("Tokyo") << true << true;
    QTest::newRow("ascii, exact, other case") << QStringLiteral("tokyo") << true << true;
    QTest::newRow("twin codes") << QStringLiteral("纊") << true << false;
    QTest::newRow("wave dash") << QStringLiteral("～") << true << false;
    QTest::newRow("wave dash, other form") << QStringLiteral("〜") << true << false;
    QTest::newRow("mixed") << QStringLiteral("タワーの案内 Tokyo") << false << true;
    QTest::newRow("full-width letters folded") << QStringLiteral("ｔｏｋｙｏ") << false << false;
    QTest::newRow("emoji") << QStringLiteral("😀") << true << true;
}

void tst_FolderSearch::prefilterNeverLosesAMatch() {
    QFETCH(QString, text);
    QFETCH(bool, matchCase);
    QFETCH(bool, active);
    FindState state;
    state.FindText = text;
    state.MatchCase = matchCase;
    const BytePrefilter prefilter(state);
    QCOMPARE(prefilter.isActive(), active);
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QDirIterator it(fixture("findinfiles/site"), QDir::Files, QDirIterator::Subdirectories);
    int passedOver = 0;
    while (it.hasNext()) {
        const QByteArray bytes = readAll(it.next());
        const bool found = decodeText(bytes).text.contains(text, cs);
        if (found)
            QVERIFY2(prefilter.mayMatch(bytes), qPrintable(it.fileName()));
        passedOver += prefilter.mayMatch(bytes) ? 0 : 1;
    }
    if (active)
        QVERIFY(passedOver > 0);
}

// Reading only the lines that hold the text's bytes must give what
// decoding the whole page gives: the same encoding and the same matches,
// lines, columns and shown text, on pages whose encoding is declared or
// guessed, with CR, LF or CR LF, a stray byte, a long line.
void tst_FolderSearch::quickSearchAgreesWithDecoding_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("quick");
    QDirIterator it(fixture("findinfiles/site"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const bool quick = !path.endsWith(QStringLiteral("utf16.txt")) &&
                           !path.endsWith(QStringLiteral("iso2022jp.txt")) &&
                           !path.endsWith(QStringLiteral("image.html"));
        QTest::newRow(qPrintable(QFileInfo(path).fileName())) << readAll(path) << quick;
    }
    // "東京タワーの案内 Tokyo" and a second line, in CP932 and EUC-JP bytes.
    const QByteArray sjis =
        "\x93\x8c\x8b\x9e\x83\x5e\x83\x8f\x81\x5b\x82\xcc\x88\xc4\x93\xe0 Tokyo";
    const QByteArray euc = "\xc5\xec\xb5\xfe\xa5\xbf\xa5\xef\xa1\xbc\xa4\xce\xb0\xc6\xc6\xe2 Tokyo";
    QTest::newRow("CP932, no declaration, CR")
        << QByteArray("<p>x</p>\r" + sjis + "\r" + sjis) << true;
    QTest::newRow("EUC-JP, no declaration, LF") << QByteArray("a\n\n" + euc + "\n") << true;
    QTest::newRow("declared EUC-JP but CP932")
        << QByteArray("<meta charset=\"EUC-JP\">\r\n" + sjis + "\r\n") << true;
    QTest::newRow("CP932 with a stray byte")
        << QByteArray("<meta charset=\"Shift_JIS\">\n\x81" + sjis + "\n") << true;
    QTest::newRow("UTF-8 with a stray byte")
        << QByteArray("\xff" + Tower.toUtf8() + " tokyo " + Tower.toUtf8() + "\n") << true;
    // Naming UTF-16 makes no page UTF-16: it is read as UTF-8, as browsers do.
    QTest::newRow("names UTF-16") << QByteArray("<meta charset=\"utf-16\">\n" + Tower.toUtf8() +
                                                " Tokyo\n")
                                  << true;
    QTest::newRow("long line") << QByteArray(QByteArray(3000, 'a') + Tower.toUtf8() +
                                             QByteArray(3000, 'b') + "Tokyo")
                               << true;
}

void tst_FolderSearch::quickSearchAgreesWithDecoding() {
    QFETCH(QByteArray, page);
    QFETCH(bool, quick);
    const std::optional<PageEncoding> found = quickEncoding(page);
    QCOMPARE(found.has_value(), quick);
    const DecodedText decoded = decodeText(page);
    if (found)
        QCOMPARE(encodingName(found->encoding), encodingName(decoded.format.encoding));
    for (const QString& text : {Tower, QStringLiteral("tokyo"), QStringLiteral("Tokyo")}) {
        for (const bool matchCase : {false, true}) {
            FolderQuery query = queryFor(QString(), text);
            query.matchCase = matchCase;
            const PageMatcher matcher(planFolderSearch(query));
            const FileSearchResult fast = matcher.search(page);
            const FileSearchResult whole = matcher.searchDecoded(page);
            QCOMPARE(fast.file.matches.size(), whole.file.matches.size());
            if (whole.file.matches.isEmpty())
                continue;
            QCOMPARE(fast.file.format.encoding, whole.file.format.encoding);
            for (qsizetype i = 0; i < whole.file.matches.size(); ++i) {
                const FoundMatch& a = fast.file.matches[i];
                const FoundMatch& b = whole.file.matches[i];
                QCOMPARE(a.line, b.line);
                QCOMPARE(a.column, b.column);
                QCOMPARE(a.length, b.length);
                QCOMPARE(a.lineText, b.lineText);
                QCOMPARE(a.lineMark, b.lineMark);
            }
        }
    }
}

// A character that the converter reads from more than one code (the NEC and
// IBM rows) cannot be looked for by one code: every character the converter
// reads from two codes turns the prefilter off.
void tst_FolderSearch::twinCodesTurnThePrefilterOff_data() {
    QTest::addColumn<int>("encoding");
    QTest::newRow("CP932") << int(TextEncoding::Cp932);
    QTest::newRow("EUC-JP") << int(TextEncoding::EucJp);
}

void tst_FolderSearch::twinCodesTurnThePrefilterOff() {
    QFETCH(int, encoding);
    QHash<QString, int> codes;
    const QList<QByteArray> all = characterCodes(TextEncoding(encoding));
    QVERIFY(all.size() > 7000);
    for (const QByteArray& code : all) {
        const DecodedText decoded = decodeTextAs(code, TextEncoding(encoding));
        if (decoded.text.size() >= 1 && !decoded.hasRawBytes)
            ++codes[decoded.text];
    }
    int twins = 0;
    for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
        if (it.value() < 2)
            continue;
        ++twins;
        FindState state;
        state.FindText = it.key();
        state.MatchCase = true;
        QVERIFY2(!BytePrefilter(state).isActive(), qPrintable(codePointName(it.key())));
    }
    QVERIFY(twins > 0);
}

// After a replace each page comes back from disk byte for byte as iconv
// wrote the replaced page: encoding, byte order mark, line ends, twin codes
// and the missing last line end are all kept, and so is the file's mode.
void tst_FolderSearch::replaceChangesOnlyTheReplacedText() {
    QTemporaryDir dir;
    copyFolder(fixture("findinfiles/site"), dir.path());
    const QString sjis = dir.filePath(QStringLiteral("sjis.html"));
    QVERIFY(QFile::setPermissions(sjis, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    FolderQuery query = queryFor(dir.path(), Tower);
    query.replaceText = Tree;
    const Collected c = search(query);
    QCOMPARE(c.found.size(), 6);
    for (const FoundFile& file : c.found) {
        const FileReplaceOutcome outcome = replaceInFile(file, query.findState());
        QCOMPARE(int(outcome.status), int(FileReplaceOutcome::Status::Replaced));
        QCOMPARE(outcome.count, 3);
        QCOMPARE(readAll(file.path),
                 readAll(fixture("findinfiles/replaced/") + file.relativePath.toUtf8()));
    }
    QCOMPARE(QFile::permissions(sjis) & 0x7077,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QCOMPARE(readAll(dir.filePath(QStringLiteral("notes.dat"))),
             readAll(fixture("findinfiles/site/notes.dat")));
}

// A page changed on disk since the search, and one whose encoding cannot
// hold the replacement, are skipped with the reason and left as they were;
// the rest are replaced.
void tst_FolderSearch::aFileThatCannotBeReplacedIsListedAndTheOthersAreDone() {
    QTemporaryDir dir;
    copyFolder(fixture("findinfiles/site"), dir.path());
    FolderQuery query = queryFor(dir.path(), QStringLiteral("Tokyo"));
    query.matchCase = true;
    query.replaceText = QStringLiteral("東京😀");
    const Collected c = search(query);
    QCOMPARE(c.found.size(), 6);

    const QString changed = dir.filePath(QStringLiteral("utf8.htm"));
    QByteArray edited = readAll(changed) + "<p>more</p>\r\n";
    writeAll(changed, edited);
    QMap<QString, FileReplaceOutcome> outcomes;
    for (const FoundFile& file : c.found)
        outcomes[file.relativePath] = replaceInFile(file, query.findState());

    using Status = FileReplaceOutcome::Status;
    QCOMPARE(int(outcomes[QStringLiteral("utf8.htm")].status), int(Status::Skipped));
    QCOMPARE(outcomes[QStringLiteral("utf8.htm")].reason,
             QStringLiteral("検索の後で他のﾌﾟﾛｸﾞﾗﾑによって変更されています。"));
    QCOMPARE(readAll(changed), edited);
    for (const char* name : {"sjis.html", "eucjp.html", "iso2022jp.txt"}) {
        const FileReplaceOutcome& outcome = outcomes[QString::fromLatin1(name)];
        QCOMPARE(int(outcome.status), int(Status::Skipped));
        QVERIFY2(outcome.reason.startsWith(QStringLiteral("「😀」(U+1F600) は ")),
                 qPrintable(outcome.reason));
        QCOMPARE(readAll(dir.filePath(QString::fromLatin1(name))),
                 readAll(fixture("findinfiles/site/") + name));
    }
    QCOMPARE(int(outcomes[QStringLiteral("utf16.txt")].status), int(Status::Replaced));
    QCOMPARE(int(outcomes[QStringLiteral("sub/utf8bom.css")].status), int(Status::Replaced));
    QVERIFY(decodeText(readAll(dir.filePath(QStringLiteral("utf16.txt"))))
                .text.contains(QStringLiteral("東京😀")));
}

void tst_FolderSearch::aReadOnlyFileFailsAndTheOthersAreDone() {
    if (runningAsRoot())
        QSKIP("Permissions do not stop root from writing.");
    QTemporaryDir dir;
    copyFolder(fixture("findinfiles/site"), dir.path());
    FolderQuery query = queryFor(dir.path(), Tower);
    query.replaceText = Tree;
    const QString locked = dir.filePath(QStringLiteral("sub"));
    const Collected c = search(query);
    // The folder takes no new file and its file takes no write.
    QVERIFY(QFile::setPermissions(locked + QStringLiteral("/utf8bom.css"), QFile::ReadOwner));
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    int replaced = 0;
    for (const FoundFile& file : c.found) {
        const FileReplaceOutcome outcome = replaceInFile(file, query.findState());
        if (file.relativePath == QStringLiteral("sub/utf8bom.css")) {
            QCOMPARE(int(outcome.status), int(FileReplaceOutcome::Status::Failed));
            QVERIFY(!outcome.reason.isEmpty());
        } else if (outcome.status == FileReplaceOutcome::Status::Replaced) {
            ++replaced;
        }
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(replaced, 5);
    QCOMPARE(readAll(locked + QStringLiteral("/utf8bom.css")),
             readAll(fixture("findinfiles/site/sub/utf8bom.css")));
}

// A write that fails half-way (here: the file may not grow past its old
// size, which stops root too) leaves the page byte for byte as it was, under
// every name it has, and no half-written copy beside it; the failure is
// listed and the other pages are replaced. A page with a second hard link is
// written in place rather than replaced by a new file, so both ways are
// tried.
void tst_FolderSearch::aFailedWriteLeavesTheFileWholeAndTheOthersAreDone_data() {
    QTest::addColumn<bool>("hardLinked");
    QTest::newRow("replaced by a new file") << false;
    QTest::newRow("hard-linked, written in place") << true;
}

void tst_FolderSearch::aFailedWriteLeavesTheFileWholeAndTheOthersAreDone() {
    QFETCH(bool, hardLinked);
    QTemporaryDir dir;
    copyFolder(fixture("findinfiles/site"), dir.path());
    const QString target = dir.filePath(QStringLiteral("sub/utf8bom.css"));
    const QString secondName = dir.filePath(QStringLiteral("sub/utf8bom.link"));
    if (hardLinked)
        QCOMPARE(::link(QFile::encodeName(target).constData(),
                        QFile::encodeName(secondName).constData()),
                 0);
    const QByteArray original = readAll(target);
    FolderQuery query = queryFor(dir.path(), Tower);
    query.replaceText = Tree; // longer in UTF-8: the page grows
    const Collected c = search(query);
    QCOMPARE(c.found.size(), 6);
    const QStringList names = namesIn(dir.path());

    int replaced = 0;
    for (const FoundFile& file : c.found) {
        if (file.relativePath != QStringLiteral("sub/utf8bom.css")) {
            replaced += replaceInFile(file, query.findState()).status ==
                        FileReplaceOutcome::Status::Replaced;
            continue;
        }
        FileReplaceOutcome outcome;
        {
            const FileSizeLimit limit(rlim_t(original.size()));
            QVERIFY(limit.isSet());
            outcome = replaceInFile(file, query.findState());
        }
        QCOMPARE(int(outcome.status), int(FileReplaceOutcome::Status::Failed));
        QVERIFY(!outcome.reason.isEmpty());
    }
    QCOMPARE(replaced, 5);
    QCOMPARE(readAll(target), original);
    if (hardLinked) {
        QCOMPARE(readAll(secondName), original);
        QCOMPARE(FilePlatform::ownershipOf(target).links, 2u);
    }
    QCOMPARE(namesIn(dir.path()), names);
}

// A link back up and a link to itself are each entered once, so the walk
// ends and every page is found once; a FIFO (which would block a read for
// ever) and a link to nowhere are listed as skipped, never opened.
void tst_FolderSearch::linkLoopsEndAndFifosAreNeverOpened() {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a"));
    QVERIFY(QDir().mkpath(a));
    writeAll(a + QStringLiteral("/page.html"), "<p>東京タワー</p>\n");
    QVERIFY(QFile::link(QStringLiteral(".."), a + QStringLiteral("/up")));
    QVERIFY(QFile::link(QStringLiteral("."), a + QStringLiteral("/self")));
    QVERIFY(QFile::link(QStringLiteral("nowhere.html"), a + QStringLiteral("/broken.html")));
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.html"))).constData(), 0600),
             0);
    const Collected c = search(queryFor(dir.path(), Tower));
    QCOMPARE(c.total, 1);
    QCOMPARE(c.found.size(), 1);
    QCOMPARE(c.found[0].relativePath, QStringLiteral("a/page.html"));
    QCOMPARE(c.skipReason(QStringLiteral("pipe.html")),
             QStringLiteral("通常のﾌｧｲﾙではないため開きません。"));
    QCOMPARE(c.skipReason(QStringLiteral("a/broken.html")), QStringLiteral("ﾘﾝｸ先がありません。"));
}

void tst_FolderSearch::cancelStopsAfterTheCurrentFile() {
    QTemporaryDir dir;
    for (int i = 0; i < 20; ++i)
        writeAll(dir.filePath(QStringLiteral("p%1.html").arg(i)), "<p>東京タワー</p>\n");
    std::atomic_bool cancel{false};
    const Collected c = search(
        queryFor(dir.path(), Tower), [&](int) { cancel = true; }, &cancel);
    QCOMPARE(c.total, 20);
    QVERIFY(c.summary.cancelled);
    QCOMPARE(c.summary.files, 1);
    QCOMPARE(c.found.size(), 1);
}

// The search runs on its own thread: results come back to this thread
// through the event loop, and a cancelled search ends saying so.
void tst_FolderSearch::theThreadDeliversResultsAndCanBeCancelled() {
    QTemporaryDir dir;
    copyFolder(fixture("findinfiles/site"), dir.path());
    FolderSearch search;
    QSignalSpy found(&search, &FolderSearch::found);
    QSignalSpy finished(&search, &FolderSearch::finished);
    search.start(planFolderSearch(queryFor(dir.path(), Tower)));
    QVERIFY(search.isRunning());
    QVERIFY(finished.wait(5000));
    QVERIFY(!search.isRunning());
    int files = 0;
    for (const QList<QVariant>& batch : found)
        files += int(batch[0].value<QList<FoundFile>>().size());
    QCOMPARE(files, 6);
    QCOMPARE(finished[0][0].value<FolderSearchSummary>().matches, 18);

    for (int i = 0; i < 500; ++i)
        writeAll(dir.filePath(QStringLiteral("more%1.html").arg(i)), "<p>東京タワー</p>\n");
    finished.clear();
    search.start(planFolderSearch(queryFor(dir.path(), Tower)));
    search.cancel();
    QVERIFY(finished.wait(5000));
    const auto summary = finished[0][0].value<FolderSearchSummary>();
    QVERIFY(summary.cancelled);
    QVERIFY(summary.files < 506);
}

void tst_FolderSearch::anInvalidExpressionSearchesNothing() {
    FolderQuery query = queryFor(fixture("findinfiles/site"), QStringLiteral("タワー("));
    query.regularExpression = true;
    const FolderSearchPlan plan = planFolderSearch(query);
    QCOMPARE(plan.error, QRegularExpression(QStringLiteral("タワー(")).errorString());
    QVERIFY(!plan.isValid());
    const Collected c = search(query);
    QCOMPARE(c.total, -1);
    QVERIFY(c.found.isEmpty());

    query.findText = QStringLiteral("タワー(の|<)");
    const Collected valid = search(query);
    QCOMPARE(valid.summary.matches, 18);
}

QTEST_GUILESS_MAIN(tst_FolderSearch)
#include "tst_foldersearch.moc"
