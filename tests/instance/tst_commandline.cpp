/*
 * Feeds parseCommandLine argument lists as the process would receive them, resolving against the
 * working folder "/home/u/pages". Each row gives the expected action, the absolute and cleaned
 * file paths in their order, whether a new instance was asked for, the platform value kept, and a
 * piece of text the help, version or error text must hold. An empty piece matches any text. On an
 * error, the files list must be empty and the text must end in a newline.
 */
#include "instance/commandline.h"

#include <QTest>

using Action = CommandLine::Action;

class tst_CommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
};

void tst_CommandLine::parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("newInstance");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("textHolds");

    // The expected version line is built from the same version macros the build uses, so this row
    // holds for any version.
    const QString version = QStringLiteral("velmora %1.%2.%3\n")
                                .arg(VELMORA_VERSION_MAJOR)
                                .arg(VELMORA_VERSION_MINOR)
                                .arg(VELMORA_VERSION_PATCH);
    const int run = int(Action::Run);
    QTest::newRow("nothing") << QStringList{} << run << QStringList{} << false << ""
                             << "";
    // Relative names are joined to the working folder, so "../up.html" becomes "/home/u/up.html".
    // Absolute names are kept, and the files keep the order of the arguments.
    QTest::newRow("relative, absolute, in order")
        << QStringList{"b.html", "/srv/www/a.html", "../up.html"} << run
        << QStringList{"/home/u/pages/b.html", "/srv/www/a.html", "/home/u/up.html"} << false << ""
        << "";
    // ".", ".." and doubled slashes are folded away: "./sub//x/../c.html" becomes "sub/c.html"
    // under the working folder.
    QTest::newRow("cleaned") << QStringList{"./sub//x/../c.html", "/tmp/./d.html"} << run
                             << QStringList{"/home/u/pages/sub/c.html", "/tmp/d.html"} << false
                             << ""
                             << "";
    QTest::newRow("japanese name") << QStringList{"ページ.html"} << run
                                   << QStringList{"/home/u/pages/ページ.html"} << false << ""
                                   << "";
    // A file URL is percent-decoded to a local path. "%20" becomes a space, and the three UTF-8
    // escapes become the one character shown.
    QTest::newRow("file url") << QStringList{"file:///tmp/%E3%81%82%20b.html"} << run
                              << QStringList{"/tmp/あ b.html"} << false << ""
                              << "";
    // An empty argument names no file and is not an error.
    QTest::newRow("empty argument skipped")
        << QStringList{"", "e.html"} << run << QStringList{"/home/u/pages/e.html"} << false << ""
        << "";
    // After "--" every argument is a file name, even one shaped like an option.
    QTest::newRow("dash name after --")
        << QStringList{"--", "-f.html", "--new-instance"} << run
        << QStringList{"/home/u/pages/-f.html", "/home/u/pages/--new-instance"} << false << ""
        << "";
    QTest::newRow("new instance") << QStringList{"--new-instance", "a.html"} << run
                                  << QStringList{"/home/u/pages/a.html"} << true << ""
                                  << "";
    // Qt's own options, with a separate value, a joined value or none, are consumed without
    // becoming files. Only the -platform value is kept, in result.platform.
    QTest::newRow("qt options left for qt")
        << QStringList{"-platform", "offscreen", "-style=fusion", "-reverse", "a.html"} << run
        << QStringList{"/home/u/pages/a.html"} << false << "offscreen"
        << "";
    // "-session" takes its value with it, so a session restart opens no file.
    QTest::newRow("session restart")
        << QStringList{"-session", "10abc"} << run << QStringList{} << false << ""
        << "";
    // --help wins over the files given: they are dropped, and the usage text is returned.
    QTest::newRow("help") << QStringList{"--help", "a.html"} << int(Action::Help) << QStringList{}
                          << false << ""
                          << "Usage: velmora [options] [FILE...]";
    QTest::newRow("help names new-instance")
        << QStringList{"-h"} << int(Action::Help) << QStringList{} << false << ""
        << "--new-instance";
    QTest::newRow("help-all") << QStringList{"--help-all"} << int(Action::Help) << QStringList{}
                              << false << ""
                              << "Usage: velmora";
    QTest::newRow("version") << QStringList{"--version"} << int(Action::Version) << QStringList{}
                             << false << "" << version;
    // An unknown option makes the whole line an error and drops the files. The text names the
    // option in quotes, without its dashes.
    QTest::newRow("unknown long option")
        << QStringList{"--bogus", "a.html"} << int(Action::Error) << QStringList{} << false << ""
        << "'bogus'";
    QTest::newRow("unknown short option")
        << QStringList{"-q"} << int(Action::Error) << QStringList{} << false << ""
        << "velmora --help";
    // "-platform" as the last argument has no value, which is an error that names the option.
    QTest::newRow("option lacks its value")
        << QStringList{"a.html", "-platform"} << int(Action::Error) << QStringList{} << false << ""
        << "platform";
}

void tst_CommandLine::parse() {
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QStringList, files);
    QFETCH(bool, newInstance);
    QFETCH(QString, platform);
    QFETCH(QString, textHolds);

    // parseCommandLine expects the program path at index 0, as the process receives it, so it is
    // put in front of the row's arguments.
    arguments.prepend(QStringLiteral("/usr/bin/velmora"));
    const CommandLine result = parseCommandLine(arguments, QStringLiteral("/home/u/pages"));
    QCOMPARE(int(result.action), action);
    QCOMPARE(result.files, files);
    QCOMPARE(result.newInstance, newInstance);
    QCOMPARE(result.platform, platform);
    // On failure, the message shows the whole text, so a wrong wording can be seen directly.
    QVERIFY2(result.text.contains(textHolds), qPrintable(result.text));
    if (result.action == Action::Error)
        QVERIFY(result.text.endsWith(QLatin1Char('\n')));
}

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
