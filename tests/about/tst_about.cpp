/*
 * Checks the about text and the dialog that shows it. versionLine feeds version triples to
 * aboutText, splits the result on CR LF, and checks the fixed first line, the version line and how
 * the last two lines begin. boxShowsTheText builds the dialog, finds its label by object name and
 * expects the text for programVersion().
 */
#include "about/abouttext.h"
#include "about/frmabout.h"

#include <QLabel>
#include <QtTest>

class tst_About : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void versionLine_data();
    void versionLine();
    void boxShowsTheText();
};

void tst_About::versionLine_data() {
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("line");
    QTest::newRow("revision 0") << 1 << 0 << 0 << "V-1.0 [Build:0]";
    QTest::newRow("no padding") << 2 << 15 << 307 << "V-2.15 [Build:307]";
}

void tst_About::versionLine() {
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, line);
    // The text must split into exactly five lines on "\r\n"; the third is not checked. Row "no
    // padding": 2, 15, 307 gives "V-2.15 [Build:307]", written without leading zeros.
    const QStringList lines = aboutText({major, minor, revision}).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], QStringLiteral("KORVA for Windows95 "));
    QCOMPARE(lines[1], line);
    QVERIFY(lines[3].startsWith(QStringLiteral("E-Mail : ")));
    QVERIFY(lines[4].startsWith(QStringLiteral("URL : ")));
}

void tst_About::boxShowsTheText() {
    frmAbout box;
    QCOMPARE(box.windowTitle(), QStringLiteral("Velmoraについて"));
    auto* label = box.findChild<QLabel*>(QStringLiteral("AboutApplcation"));
    QVERIFY(label);
    QCOMPARE(label->text(), aboutText(programVersion()));
    QVERIFY(label->text().contains(QStringLiteral("V-%1.%2 [Build:%3]")
                                       .arg(VELMORA_VERSION_MAJOR)
                                       .arg(VELMORA_VERSION_MINOR)
                                       .arg(VELMORA_VERSION_PATCH)));
}

// QTEST_MAIN gives the test a widget application, which boxShowsTheText needs to build the dialog.
QTEST_MAIN(tst_About)
#include "tst_about.moc"
