/*
 * Tests the browser preview: previewFileName names the copy after the clock, withBaseHref points
 * relative addresses at the document's folder, and PreviewInBrowser writes the encoded copy into a
 * PreviewFolder and starts the chosen browser. TestServices supplies a fixed clock at 15:05:00, a
 * settings store, a launcher that records its calls and a message box that records what it shows.
 * Each test reads back the written file, the launcher's calls and the shown messages. A
 * PreviewFolder makes its private folder on first use, remakes it if it has gone, and removes it
 * with its files when destroyed.
 */
#include "common/settingsstore.h"
#include "preferences/preview.h"
#include "testservices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// Title expected on every failure message, whether the copy could not be written or the browser
// could not be started.
const QString StartErrorTitle = QStringLiteral("ﾌﾞﾗｳｻﾞ起動ｴﾗｰ");
const QString CannotWriteText = QStringLiteral("一時ﾌｧｲﾙの書き込みができません。");
const QString CannotStartText = QStringLiteral("ﾌﾞﾗｳｻﾞが起動できません。");

// Builds a TextFormat from its three fields; the constants below are the formats the tests preview
// pages in.
TextFormat formatOf(TextEncoding encoding, bool bom, LineEnd lineEnd) {
    TextFormat format;
    format.encoding = encoding;
    format.bom = bom;
    format.lineEnd = lineEnd;
    return format;
}

const TextFormat Cp932CrLf = formatOf(TextEncoding::Cp932, false, LineEnd::CrLf);
const TextFormat Cp932Lf = formatOf(TextEncoding::Cp932, false, LineEnd::Lf);
const TextFormat Utf8BomCrLf = formatOf(TextEncoding::Utf8, true, LineEnd::CrLf);

// Returns a readable marker instead of bytes when the file cannot be opened, so QCOMPARE fails
// with the path in its message.
QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "(cannot read " + path.toUtf8() + ')';
    return file.readAll();
}

// Writes BrowserN under the product key, the setting PreviewInBrowser reads for browser number n;
// an empty program leaves that browser unset.
void storeBrowser(TestServices& ts, int n, const QString& program) {
    ts.settings.WriteSetting(SettingsKeys::Product, "Browser" + QString::number(n), program);
}

// The preview file the fixed clock names, at 15:05:00.
QString previewFile(const PreviewFolder& folder) {
    // currentPath is empty until a preview has made the folder, so this is only meaningful after
    // PreviewInBrowser.
    return QDir(folder.currentPath()).filePath("Vm150500.html");
}

} // namespace

// The preview copy of a page, its folder, and how the browser is started.
class tst_Preview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fileNameFollowsTheClock_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("name");
        // The name is Vm, then the hour without a leading zero, then minutes and seconds as two
        // digits each: 9:05:07 gives Vm90507 and midnight gives Vm00000. The date plays no part.
        QTest::newRow("morning, no leading zero") << QTime(9, 5, 7) << "Vm90507.html";
        QTest::newRow("afternoon") << QTime(14, 5, 7) << "Vm140507.html";
        QTest::newRow("midnight") << QTime(0, 0, 0) << "Vm00000.html";
        QTest::newRow("last second of the day") << QTime(23, 59, 59) << "Vm235959.html";
    }
    void fileNameFollowsTheClock() {
        QFETCH(QTime, time);
        QFETCH(QString, name);
        QCOMPARE(previewFileName(QDateTime(QDate(2026, 1, 2), time)), name);
    }

    void baseHrefPointsAtTheDocumentsFolder_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("documentPath");
        QTest::addColumn<QString>("expected");

        // The expected BASE element is in upper case, with the folder as a file URL ending in a
        // slash.
        const QString base = "<BASE HREF=\"file:///home/u/site/\">";
        const QString page = "/home/u/site/index.html";
        // An empty document path means an untitled page, which has no folder, so the text is
        // returned unchanged.
        QTest::newRow("untitled: left alone") << "<HTML><HEAD></HEAD>"
                                              << ""
                                              << "<HTML><HEAD></HEAD>";
        QTest::newRow("after HEAD") << "<HTML>\n<HEAD>\n<TITLE>t</TITLE>" << page
                                    << "<HTML>\n<HEAD>" + base + "\n<TITLE>t</TITLE>";
        QTest::newRow("head in lower case, with attributes")
            << "<html>\n<head lang=\"ja\">\n</head>" << page
            << "<html>\n<head lang=\"ja\">" + base + "\n</head>";
        // The match ignores case and stops at the first head tag; the escaped text after it is
        // never touched.
        QTest::newRow("mixed case, only the first head")
            << "<Head><p>&lt;HEAD&gt;</p>" << page << "<Head>" + base + "<p>&lt;HEAD&gt;</p>";
        // A header tag is not a head: with no head tag at all, the base goes at the very start.
        QTest::newRow("a header is no head")
            << "<body><header>x</header>" << page << base + "<body><header>x</header>";
        // Without a head, the base goes right after a leading DOCTYPE, before the newline that
        // follows it.
        QTest::newRow("no head: after a leading DOCTYPE")
            << "\n<!doctype html>\n<p>x" << page << "\n<!doctype html>" + base + "\n<p>x";
        QTest::newRow("no head, no DOCTYPE: at the start")
            << "<P>x</P>" << page << base + "<P>x</P>";
        QTest::newRow("empty page") << "" << page << base;
        // A base that already has an href keeps its place and no second one is added; a base that
        // only sets TARGET does not count.
        QTest::newRow("the page's own base wins")
            << "<HEAD><base href=\"http://example.jp/\">" << page
            << "<HEAD><base href=\"http://example.jp/\">";
        QTest::newRow("a base that only sets the target")
            << "<HEAD><BASE TARGET=\"_blank\">" << page
            << "<HEAD>" + base + "<BASE TARGET=\"_blank\">";
        // The folder is percent-encoded as a URL (space %20, # %23, quote %22, percent %25, UTF-8
        // bytes for non-ASCII) and an ampersand is escaped as &amp; inside the attribute.
        QTest::newRow("folder with spaces") << "<HEAD>"
                                            << "/home/u/My Pages/a.html"
                                            << "<HEAD><BASE HREF=\"file:///home/u/My%20Pages/\">";
        QTest::newRow("Japanese folder")
            << "<HEAD>"
            << "/home/u/日本語/a.html"
            << "<HEAD><BASE HREF=\"file:///home/u/%E6%97%A5%E6%9C%AC%E8%AA%9E/\">";
        QTest::newRow("ampersand, hash, quote and percent in the folder")
            << "<HEAD>"
            << "/home/u/a&b #1 \"x\" 50%/a.html"
            << "<HEAD><BASE HREF=\"file:///home/u/a&amp;b%20%231%20%22x%22%2050%25/\">";
        QTest::newRow("page in the root folder") << "<HEAD>"
                                                 << "/a.html"
                                                 << "<HEAD><BASE HREF=\"file:///\">";
    }
    void baseHrefPointsAtTheDocumentsFolder() {
        QFETCH(QString, text);
        QFETCH(QString, documentPath);
        QFETCH(QString, expected);
        QCOMPARE(withBaseHref(text, documentPath), expected);
    }

    // Bytes written by hand: the encoder is what is under test.
    void previewFileHoldsThePageAndOneLineEnd_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("documentPath");
        QTest::addColumn<TextFormat>("format");
        QTest::addColumn<QByteArray>("bytes");

        // Every copy ends with exactly one added line end in the format's style, even an empty
        // page, so a page that already ends in a line end gets a second one.
        QTest::newRow("empty page") << ""
                                    << "" << Cp932CrLf << QByteArray("\r\n");
        QTest::newRow("a final line end gets one more")
            << "a\nb\n"
            << "" << Cp932CrLf << QByteArray("a\r\nb\r\n\r\n");
        QTest::newRow("LF page keeps LF") << "a\nb"
                                          << "" << Cp932Lf << QByteArray("a\nb\n");
        QTest::newRow("Shift_JIS, wave dash as Windows writes it")
            << "日本〜"
            << "" << Cp932CrLf << QByteArray("\x93\xfa\x96\x7b\x81\x60\r\n");
        QTest::newRow("UTF-8 with byte order mark")
            << "日本"
            << "" << Utf8BomCrLf << QByteArray("\xef\xbb\xbf\xe6\x97\xa5\xe6\x9c\xac\r\n");
        // When the page holds a character Cp932 cannot encode, the whole copy is written as UTF-8
        // with a byte order mark, and the line ends stay CRLF.
        QTest::newRow("what Shift_JIS cannot hold goes out as UTF-8 with a mark")
            << "日😀\n"
            << "" << Cp932CrLf << QByteArray("\xef\xbb\xbf\xe6\x97\xa5\xf0\x9f\x98\x80\r\n\r\n");
        // The UTF-8 copy also rewrites the page's charset declaration to UTF-8, so the browser
        // decodes the bytes as they were written.
        QTest::newRow("the UTF-8 copy declares UTF-8")
            << "<META charset=\"Shift_JIS\">😀"
            << "" << Cp932CrLf
            << QByteArray("\xef\xbb\xbf<META charset=\"UTF-8\">\xf0\x9f\x98\x80\r\n");
        // The base href is added before encoding, and its percent-encoded folder is plain ASCII in
        // the Cp932 bytes.
        QTest::newRow("saved page in a Japanese folder")
            << "<HEAD>\n本"
            << "/srv/日本/p.html" << Cp932CrLf
            << QByteArray("<HEAD><BASE HREF=\"file:///srv/%E6%97%A5%E6%9C%AC/\">\r\n\x96\x7b\r\n");
    }
    void previewFileHoldsThePageAndOneLineEnd() {
        QFETCH(QString, text);
        QFETCH(QString, documentPath);
        QFETCH(TextFormat, format);
        QFETCH(QByteArray, bytes);

        TestServices ts;
        // The argument is a template for the folder's name; the folder itself is made by the first
        // preview.
        PreviewFolder folder(ts.path("preview-XXXXXX"));
        QVERIFY(PreviewInBrowser(ts.services, nullptr, folder, 1, text, documentPath, format));
        QCOMPARE(readAll(previewFile(folder)), bytes);
        // A successful preview shows no message.
        QVERIFY(ts.messages.shown.isEmpty());
    }

    void programStartsWithTheFileAsItsOneArgument_data() {
        QTest::addColumn<int>("browser");
        QTest::addColumn<QString>("browser1");
        QTest::addColumn<QString>("browser2");
        QTest::addColumn<QString>("program"); // empty: the associated program

        QTest::newRow("browser 1 set") << 1 << "/usr/bin/firefox"
                                       << ""
                                       << "/usr/bin/firefox";
        // An unset browser 2 does not fall back to browser 1: an empty program goes to the
        // launcher, meaning the program associated with the file.
        QTest::newRow("browser 2 not set") << 2 << "/usr/bin/firefox"
                                           << ""
                                           << "";
        QTest::newRow("browser 2 set") << 2 << ""
                                       << "/usr/bin/chromium"
                                       << "/usr/bin/chromium";
        // The stored path is passed as it is, neither split nor quoted, and the preview file goes
        // as one separate argument.
        QTest::newRow("spaces and quotes in the program path") << 1 << "/opt/My Browser/\"run\" it"
                                                               << ""
                                                               << "/opt/My Browser/\"run\" it";
        QTest::newRow("a name looked up on the PATH") << 1 << "firefox"
                                                      << ""
                                                      << "firefox";
    }
    void programStartsWithTheFileAsItsOneArgument() {
        QFETCH(int, browser);
        QFETCH(QString, browser1);
        QFETCH(QString, browser2);
        QFETCH(QString, program);

        TestServices ts;
        storeBrowser(ts, 1, browser1);
        storeBrowser(ts, 2, browser2);
        PreviewFolder folder(ts.path("preview-XXXXXX"));
        QVERIFY(PreviewInBrowser(ts.services, nullptr, folder, browser, "<P>", "", Cp932CrLf));
        QCOMPARE(ts.launcher.calls.size(), 1);
        QCOMPARE(ts.launcher.calls[0].program, program);
        QCOMPARE(ts.launcher.calls[0].arguments, QStringList{previewFile(folder)});
        QVERIFY(QFileInfo(previewFile(folder)).isFile());
        QVERIFY(ts.messages.shown.isEmpty());
    }

    void failuresAreShownAndStopThePreview_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message"); // empty: none
        QTest::addColumn<int>("launches");

        // A write failure stops before any launch; a start failure is reported after the single
        // launch attempt.
        QTest::newRow("folder cannot be made") << "folder" << CannotWriteText << 0;
        QTest::newRow("file cannot be written") << "file" << CannotWriteText << 0;
        QTest::newRow("browser does not start") << "start" << CannotStartText << 1;
        // No browser set and nothing on the system opens the page: said, as
        // for a browser that does not start.
        QTest::newRow("no program for the file") << "open" << CannotStartText << 1;
    }
    void failuresAreShownAndStopThePreview() {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(int, launches);

        TestServices ts;
        // A folder under a missing parent cannot be made, even by root.
        PreviewFolder folder(
            ts.path(fault == "folder" ? "missing/preview-XXXXXX" : "preview-XXXXXX"));
        if (fault == "file") {
            // A folder of the preview file's name stands in the way, even for root.
            QVERIFY(QDir().mkpath(QDir(folder.path()).filePath("Vm150500.html")));
        }
        // In the open case no browser is stored, so the launcher is asked for the associated
        // program and is set to fail.
        if (fault != "open")
            storeBrowser(ts, 1, "/usr/bin/firefox");
        if (fault == "start" || fault == "open")
            ts.launcher.result = false;

        // PreviewInBrowser returns false on every one of these failures.
        QVERIFY(!PreviewInBrowser(ts.services, nullptr, folder, 1, "<P>", "", Cp932CrLf));
        QCOMPARE(ts.launcher.calls.size(), launches);
        if (message.isEmpty()) {
            QVERIFY(ts.messages.shown.isEmpty());
            return;
        }
        // Exactly one message is shown for any failure: an exclamation with only an OK button,
        // under the start error title.
        QCOMPARE(ts.messages.shown.size(), 1);
        QCOMPARE(ts.messages.shown[0].text, message);
        QCOMPARE(ts.messages.shown[0].title, StartErrorTitle);
        QCOMPARE(ts.messages.shown[0].icon, MessageBoxes::Icon::Exclamation);
        QCOMPARE(ts.messages.shown[0].buttons, MessageBoxes::Buttons::Ok);
    }

    void folderIsPrivateMadeOnceAndRemovedWithItsFiles() {
        TestServices ts;
        QString made;
        {
            PreviewFolder folder(ts.path("preview-XXXXXX"));
            // The folder is not made until a preview needs it.
            QVERIFY(folder.currentPath().isEmpty());

            QVERIFY(PreviewInBrowser(ts.services, nullptr, folder, 1, "first", "", Cp932CrLf));
            made = folder.currentPath();
            QVERIFY(QFileInfo(made).isDir());
            const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup |
                                              QFile::ExeGroup | QFile::ReadOther |
                                              QFile::WriteOther | QFile::ExeOther;
            // The made folder may have no group or other permission bit set.
            QCOMPARE(QFileInfo(made).permissions() & others, QFile::Permissions());

            // Within the same second: the same file, now holding the second page.
            QVERIFY(PreviewInBrowser(ts.services, nullptr, folder, 1, "second", "", Cp932CrLf));
            QCOMPARE(folder.currentPath(), made);
            QCOMPARE(readAll(previewFile(folder)), QByteArray("second\r\n"));

            // One second later the name changes, so a new file is added and the earlier one stays.
            ts.clock.time = ts.clock.time.addSecs(1);
            QVERIFY(PreviewInBrowser(ts.services, nullptr, folder, 1, "third", "", Cp932CrLf));
            QCOMPARE(QDir(made).entryList(QDir::Files),
                     (QStringList{"Vm150500.html", "Vm150501.html"}));

            // A cleaner of the temporary folder took it away: the next preview
            // makes a new one.
            QVERIFY(QDir(made).removeRecursively());
            // The folder is made again and holds only the new file.
            QVERIFY(PreviewInBrowser(ts.services, nullptr, folder, 1, "fourth", "", Cp932CrLf));
            made = folder.currentPath();
            QCOMPARE(QDir(made).entryList(QDir::Files), QStringList{"Vm150501.html"});
        }
        // Destroying the PreviewFolder removed the folder together with its file.
        QVERIFY(!QFileInfo::exists(made));
    }
};

QTEST_GUILESS_MAIN(tst_Preview)
#include "tst_preview.moc"
