/*
 * Checks ShortenPath row by row: each path must come back as exactly the expected caption, and
 * every caption must be at most 50 columns wide as DisplayWidth counts them. The rows show the
 * root and the file name kept while folders are cut to a few characters with "..." or dropped.
 * They cover Windows drive, network and relative paths, and paths rooted at "/". Several captions
 * fill the 50 columns exactly, and the double-width rows show one such character taking two
 * columns.
 */
#include "documents/shortenpath.h"
#include "encoding/displaywidth.h"

#include <QTest>

class tst_ShortenPath : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shorten_data();
    void shorten();
};

void tst_ShortenPath::shorten_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("caption");

    // x60 and name65 are each too long for the limit on their own, which forces the name itself to
    // be cut.
    const QString x60 = QString(60, u'x');
    const QString name65 = QString(60, u'n') + QStringLiteral(".html");

    // Windows paths
    QTest::newRow("fits") << QStringLiteral("C:\\short\\file.html")
                          << QStringLiteral("C:\\short\\file.html");
    QTest::newRow("last folder cut")
        << QStringLiteral("C:\\Program Files\\Homepage Projects\\My Site 1997\\index.html")
        << QStringLiteral("C:\\Program Files\\Homepage Projects\\M...\\index.html");
    QTest::newRow("deep path, folders get shares")
        << QStringLiteral(
               "D:\\Documents\\ProjectAlpha\\ProjectBeta\\ProjectGamma\\ProjectDelta\\page.html")
        << QStringLiteral("D:\\Doc...\\Proj...\\Projec...\\ProjectG...\\page.html");
    // 3 columns of root, 44 of name and 3 of "..." make exactly 50.
    QTest::newRow("name under the root")
        << QStringLiteral("C:\\") + x60 + QStringLiteral(".html")
        << QStringLiteral("C:\\") + x60.left(44) + QStringLiteral("...");
    // With no separator the whole string is the name: 47 characters and "..." make 50.
    QTest::newRow("no separator") << name65 << name65.left(47) + QStringLiteral("...");
    // The caption is exactly 50 wide; Summer has room for only two characters, and those get no
    // "...".
    QTest::newRow("last folder gets two columns")
        << QStringLiteral("C:\\My Documents\\Web\\Private\\Family\\Photos\\Summer\\index.html")
        << QStringLiteral("C:\\My ...\\Web\\Priva...\\Family\\Photos\\Su\\index.html");
    // The server name is cut to "s..." and the share folder is dropped: 7 + 40 + 3 = 50.
    QTest::newRow("network path") << QStringLiteral("\\\\server\\share\\") + x60
                                  << QStringLiteral("\\\\s...\\") + x60.left(40) +
                                         QStringLiteral("...");
    // The root and the first two folders take 3 + 12 + 1 + 6 + 1 columns. Six double-width
    // characters (12) and "..." remain of the third folder, then 11 for the name. That makes 49,
    // where a seventh character would make 51.
    QTest::newRow("double-byte folders")
        << QStringLiteral("C:\\ホームページ\\作品集\\一九九七年の夏休み\\index.html")
        << QStringLiteral("C:\\ホームページ\\作品集\\一九九七年の...\\index.html");
    // The 4 columns of "web\" are kept, then 43 + 3, for 50.
    QTest::newRow("relative path keeps its folder")
        << QStringLiteral("web\\") + x60
        << QStringLiteral("web\\") + x60.left(43) + QStringLiteral("...");

    // The same shapes as Linux paths: the root is "/" alone
    QTest::newRow("linux fits") << QStringLiteral("/home/aki/file.html")
                                << QStringLiteral("/home/aki/file.html");
    QTest::newRow("linux last folder cut")
        << QStringLiteral("/Program Files/Homepage Projects/My Site 1997/index.html")
        << QStringLiteral("/Program Files/Homepage Projects/My .../index.html");
    QTest::newRow("linux deep path")
        << QStringLiteral("/Documents/ProjectAlpha/ProjectBeta/ProjectGamma/ProjectDelta/page.html")
        << QStringLiteral("/Doc.../Proj.../Projec.../ProjectG.../Pr/page.html");
    QTest::newRow("linux name under the root")
        << QStringLiteral("/") + x60 + QStringLiteral(".html")
        << QStringLiteral("/") + x60.left(46) + QStringLiteral("...");
    QTest::newRow("linux star in the name")
        << QStringLiteral("/home/aki/web/a*b") + x60.left(35) + QStringLiteral(".html")
        << QStringLiteral("/home/a*b") + x60.left(35) + QStringLiteral(".html");
    QTest::newRow("linux star in a folder") << QStringLiteral("/home/aki/a*b/") + x60.left(37)
                                            << QStringLiteral("/home/aki/a*/") + x60.left(37);
    // Kept, あ would make 2 + 2 + 1 + 46 = 51 columns, so the whole folder goes and 48 remain.
    QTest::newRow("no room for a double-width folder")
        << QStringLiteral("a/あ/") + x60.left(46) << QStringLiteral("a/") + x60.left(46);
    // The backslash is part of the name on a "/" path, so the name is cut at its end and both
    // folders collapse into one "...": 5 + 42 + 3 = 50.
    QTest::newRow("linux name with backslash")
        << QStringLiteral("/home/aki/") + x60 + QStringLiteral("\\a.html")
        << QStringLiteral("/.../") + x60.left(42) + QStringLiteral("...");
}

void tst_ShortenPath::shorten() {
    QFETCH(QString, path);
    QFETCH(QString, caption);
    const QString shortened = ShortenPath(path);
    QCOMPARE(shortened, caption);
    // This is checked on every row, so no row can pass with a caption wider than 50 columns.
    QVERIFY(DisplayWidth(shortened) <= 50);
}

QTEST_GUILESS_MAIN(tst_ShortenPath)
#include "tst_shortenpath.moc"
