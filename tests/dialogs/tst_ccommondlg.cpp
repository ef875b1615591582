/*
 * Tests cCommonDlg against TestServices, whose fake dialog backend records each request and
 * replays queued results, and whose fake launcher records each call. Each test builds a dialog on
 * those services and gives it a QWidget owner through setForm. It then sets properties, queues a
 * backend result, calls one Show method, and checks both the recorded request and the dialog's
 * properties afterwards. When nothing is queued, the backend reports a cancel. init and cleanup
 * give every test fresh services, refill the custom colour table shared by all instances with
 * white, and restore the working directory that ShowOpen moves.
 */
#include "dialogs/ccommondlg.h"
#include "testservices.h"

#include <QDir>
#include <QTest>

namespace {

// Entries in filterList are separated by NUL characters, each description and each pattern ending
// with one, as the expected strings below show.
const QChar Nul(u'\0');

// Builds an accepted font result with the given point size and boldness; italic, underline and
// colour 0x0000FF are fixed so fontSizeRounding can check that every field reaches the dialog's
// properties.
CommonDialogBackend::FontResult acceptedFont(double pointSize, bool bold = false) {
    CommonDialogBackend::FontResult result;
    result.accepted = true;
    result.font.name = QStringLiteral("IPAGothic");
    result.font.pointSize = pointSize;
    result.font.bold = bold;
    result.font.italic = true;
    result.font.underline = true;
    result.font.color = 0x0000FF;
    return result;
}

} // namespace

// Qt Test class: each private slot is one test, and each *_data slot supplies the rows for the
// slot of the same name.
class tst_cCommonDlg : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void freshInstance();
    void filter_data();
    void filter();
    void openRequestAndChosenFile();
    void cancelEmptiesNameAndReuseProposesIt();
    void errNumberSurvivesSuccess();
    void errDescription_data();
    void errDescription();
    void colorCancelAndReuse();
    void formCopiesOwnerFont_data();
    void formCopiesOwnerFont();
    void fontSizeRounding_data();
    void fontSizeRounding();
    void fontStartsFromPropertiesAndCancelClears();
    void showHelp_data();
    void showHelp();
    void helpKeyAsText();

private:
    // Recreated per test; holds a test directory, the services handed to cCommonDlg, and the
    // recorders for dialog requests and launcher calls.
    std::unique_ptr<TestServices> m_test;
    // Working directory when the test began, restored in cleanup because an accepted ShowOpen
    // changes the current directory.
    QString m_startDir;
};

void tst_cCommonDlg::init() {
    m_startDir = QDir::currentPath();
    m_test = std::make_unique<TestServices>();
    // CustomColors is one table shared by every instance (colorCancelAndReuse shows it), so
    // colours accepted in one test would otherwise be offered in the next.
    cCommonDlg::CustomColors().fill(0xFFFFFF);
}

void tst_cCommonDlg::cleanup() {
    QDir::setCurrent(m_startDir);
    m_test.reset();
}

void tst_cCommonDlg::freshInstance() {
    // The constructor takes the current directory as initDir, so the test switches into the test
    // directory just for construction and checks initDir afterwards.
    QDir::setCurrent(m_test->dir.path());
    cCommonDlg dlg(m_test->services);
    QDir::setCurrent(m_startDir);

    // Defaults: one All Files filter, no cancel, error 0 with the unknown-error text, colour 0 and
    // help key "0".
    QCOMPARE(dlg.filterList(),
             QStringLiteral("All Files (*.*)") + Nul + QStringLiteral("*.*") + Nul);
    QCOMPARE(dlg.initDir(), m_test->dir.path());
    QVERIFY(!dlg.CancelButton());
    QCOMPARE(dlg.ErrNumber(), 0);
    QCOMPARE(dlg.ErrDescription(), QStringLiteral("未知のｴﾗｰです。"));
    QCOMPARE(dlg.Color(), 0u);
    QCOMPARE(dlg.HelpKey(), QStringLiteral("0"));

    QWidget owner;
    dlg.setForm(&owner);
    // Even with nothing configured, ShowOpen sends a default title and the single default filter,
    // with empty proposed name and default extension.
    dlg.ShowOpen();
    QCOMPARE(m_test->dialogs.openRequests.size(), 1);
    const auto& request = m_test->dialogs.openRequests.first();
    QCOMPARE(request.title, QStringLiteral("ﾌｧｲﾙを指定して下さい"));
    QCOMPARE(request.filters.size(), 1);
    QCOMPARE(request.filters.first().description, QStringLiteral("All Files (*.*)"));
    QCOMPARE(request.filters.first().patterns, QStringLiteral("*.*"));
    QVERIFY(request.proposedName.isEmpty());
    QVERIFY(request.defaultExt.isEmpty());
}

void tst_cCommonDlg::filter_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("descriptions");
    QTest::addColumn<QStringList>("patterns");

    // Each row gives the bar-separated filter text, the NUL-joined list it becomes, and the
    // description and pattern pairs offered to the save dialog.
    QTest::newRow("one entry") << "All Files (*.*)|*.*"
                               << QStringLiteral("All Files (*.*)") + Nul + QStringLiteral("*.*") +
                                      Nul
                               << QStringList{"All Files (*.*)"} << QStringList{"*.*"};
    // A trailing bar adds no empty entry.
    QTest::newRow("ends with bar")
        << QStringLiteral("Htmlﾌﾞﾗｳｻﾞ (*.exe)|*.exe|")
        << QStringLiteral("Htmlﾌﾞﾗｳｻﾞ (*.exe)") + Nul + QStringLiteral("*.exe") + Nul
        << QStringList{QStringLiteral("Htmlﾌﾞﾗｳｻﾞ (*.exe)")} << QStringList{"*.exe"};
    QTest::newRow("two entries") << "Html Files (*.Html;*.Htm)|*.Html;*.Htm|All Files (*.*)|*.*"
                                 << QStringLiteral("Html Files (*.Html;*.Htm)") + Nul +
                                        QStringLiteral("*.Html;*.Htm") + Nul +
                                        QStringLiteral("All Files (*.*)") + Nul +
                                        QStringLiteral("*.*") + Nul
                                 << QStringList{"Html Files (*.Html;*.Htm)", "All Files (*.*)"}
                                 << QStringList{"*.Html;*.Htm", "*.*"};
    // Empty text yields a single NUL and offers no filters at all.
    QTest::newRow("empty") << "" << QString(Nul) << QStringList() << QStringList();
    // A last description without a pattern stays in filterList but is not offered, because it has
    // no pattern to pair with.
    QTest::newRow("description without pattern")
        << "Gif Files (*.Gif)|*.Gif|Jpg"
        << QStringLiteral("Gif Files (*.Gif)") + Nul + QStringLiteral("*.Gif") + Nul +
               QStringLiteral("Jpg") + Nul
        << QStringList{"Gif Files (*.Gif)"} << QStringList{"*.Gif"};
}

void tst_cCommonDlg::filter() {
    QFETCH(QString, text);
    QFETCH(QString, list);
    QFETCH(QStringList, descriptions);
    QFETCH(QStringList, patterns);

    cCommonDlg dlg(m_test->services);
    dlg.setFilter(text);
    QCOMPARE(dlg.filterList(), list);
    QWidget owner;
    dlg.setForm(&owner);
    dlg.ShowSave();
    QStringList offeredDescriptions, offeredPatterns;
    for (const auto& filter : m_test->dialogs.saveRequests.first().filters) {
        offeredDescriptions << filter.description;
        offeredPatterns << filter.patterns;
    }
    QCOMPARE(offeredDescriptions, descriptions);
    QCOMPARE(offeredPatterns, patterns);
}

void tst_cCommonDlg::openRequestAndChosenFile() {
    QVERIFY(QDir(m_test->dir.path()).mkpath(QStringLiteral("site")));
    const QString chosen = m_test->path(QStringLiteral("site/a.html"));
    cCommonDlg dlg(m_test->services);
    QWidget owner;
    dlg.setForm(&owner);
    dlg.setDialogTitle(QStringLiteral("ﾌｧｲﾙを選んで下さい。"));
    // Flags reach the request unchanged (checked below), so this value is not interpreted by the
    // dialog.
    dlg.setFlags(0x00281804);
    dlg.setInitDir(QStringLiteral("/srv/www"));
    // A 300-character name is proposed cut to 254 characters; with MaxFileSize 10 further down it
    // is cut to 9, one less than the limit.
    dlg.setFIleName(QString(300, u'n'));
    // The backend answers with spaces around the path; FIleName is checked to come back trimmed.
    m_test->dialogs.acceptOpen(QStringLiteral("  ") + chosen + QStringLiteral(" "));
    dlg.ShowOpen();

    const auto& request = m_test->dialogs.openRequests.first();
    QCOMPARE(request.title, QStringLiteral("ﾌｧｲﾙを選んで下さい。"));
    QCOMPARE(request.flags, 0x00281804u);
    QCOMPARE(request.initialDir, QStringLiteral("/srv/www"));
    QCOMPARE(request.proposedName, QString(254, u'n'));
    QVERIFY(!dlg.CancelButton());
    QCOMPARE(dlg.FIleName(), chosen);
    // The next dialog started in the current directory starts in this folder.
    QCOMPARE(QDir::currentPath(), m_test->path(QStringLiteral("site")));

    // The previously chosen file becomes the proposed name, truncated to 9 characters for
    // MaxFileSize 10.
    dlg.setMaxFileSize(10);
    dlg.ShowOpen();
    QCOMPARE(m_test->dialogs.openRequests.last().proposedName, chosen.left(9));
}

void tst_cCommonDlg::cancelEmptiesNameAndReuseProposesIt() {
    cCommonDlg dlg(m_test->services);
    QWidget owner;
    dlg.setForm(&owner);
    // Only one accepted result is queued, so the following ShowOpen gets the backend's default
    // cancel.
    m_test->dialogs.acceptSave(QStringLiteral("/site/a.html"));
    dlg.ShowSave();
    QCOMPARE(dlg.FIleName(), QStringLiteral("/site/a.html"));

    dlg.ShowOpen(); // cancelled
    // The name from the earlier save is proposed to the open dialog.
    QCOMPARE(m_test->dialogs.openRequests.last().proposedName, QStringLiteral("/site/a.html"));
    QVERIFY(dlg.CancelButton());
    // A cancel empties FIleName and sets no error, so the next dialog proposes an empty name.
    QVERIFY(dlg.FIleName().isEmpty());
    QCOMPARE(dlg.ErrNumber(), 0);

    m_test->dialogs.acceptOpen(QStringLiteral("/site/b.html"));
    dlg.ShowOpen();
    QCOMPARE(m_test->dialogs.openRequests.last().proposedName, QString());
    QVERIFY(!dlg.CancelButton());
    QCOMPARE(dlg.FIleName(), QStringLiteral("/site/b.html"));
}

void tst_cCommonDlg::errNumberSurvivesSuccess() {
    cCommonDlg dlg(m_test->services);
    QWidget owner;
    dlg.setForm(&owner);
    // Rejected result carrying error code 0x3002, which sets CancelButton, ErrNumber and its
    // description.
    m_test->dialogs.openResults.enqueue({false, QString(), 0x3002});
    dlg.ShowOpen();
    QVERIFY(dlg.CancelButton());
    QCOMPARE(dlg.ErrNumber(), 0x3002);
    QCOMPARE(dlg.ErrDescription(), QStringLiteral("ファイル名が無効です。"));

    m_test->dialogs.acceptOpen(QStringLiteral("/site/a.html"));
    dlg.ShowOpen();
    QVERIFY(!dlg.CancelButton());
    // A later success keeps the last error code instead of clearing it.
    QCOMPARE(dlg.ErrNumber(), 0x3002);
}

void tst_cCommonDlg::errDescription_data() {
    QTest::addColumn<qint32>("code");
    QTest::addColumn<QString>("text");

    // Codes 6 and 7 share one text; zero and the unlisted 0x3004 both give the unknown-error text,
    // the same as a fresh instance.
    QTest::newRow("dialog failure")
        << 0xFFFF << QStringLiteral("関数がダイアログ ボックスをロードできません。");
    QTest::newRow("shared text 6")
        << 0x0006 << QStringLiteral("関数が指定したリソースをロードできません。");
    QTest::newRow("shared text 7")
        << 0x0007 << QStringLiteral("関数が指定したリソースをロードできません。");
    QTest::newRow("printer codes") << 0x1003
                                   << QStringLiteral("PDReturnDefault フラグが設定されていますが、"
                                                     "hDevMode フィールドまたは hDevNames "
                                                     "フィールドが 0 ではありません。");
    QTest::newRow("no fonts") << 0x2001 << QStringLiteral("フォントが存在しません。");
    QTest::newRow("buffer too small")
        << 0x3003 << QStringLiteral("メンバ lpstrFile が指すバッファが小さすぎます。");
    QTest::newRow("zero") << 0 << QStringLiteral("未知のｴﾗｰです。");
    QTest::newRow("unknown") << 0x3004 << QStringLiteral("未知のｴﾗｰです。");
}

void tst_cCommonDlg::errDescription() {
    QFETCH(qint32, code);
    QFETCH(QString, text);
    cCommonDlg dlg(m_test->services);
    QWidget owner;
    dlg.setForm(&owner);
    // A rejected colour result is just the vehicle for setting ErrNumber; the description is then
    // checked for that code.
    m_test->dialogs.colorResults.enqueue({false, 0, {}, code});
    dlg.ShowColor();
    QCOMPARE(dlg.ErrNumber(), code);
    QCOMPARE(dlg.ErrDescription(), text);
}

void tst_cCommonDlg::colorCancelAndReuse() {
    cCommonDlg dlg(m_test->services);
    QWidget owner;
    dlg.setForm(&owner);
    // The colour set beforehand is offered to the backend as the initial colour.
    dlg.setColor(0x123456);
    dlg.setFlags(0x1);

    // A cancel keeps the custom colours even if the dialog changed them.
    CommonDialogBackend::ColorResult cancelled;
    cancelled.customColors.fill(0x000000);
    m_test->dialogs.colorResults.enqueue(cancelled);
    dlg.ShowColor();
    QCOMPARE(m_test->dialogs.colorInitials.last(), 0x123456u);
    // The offered table is the shared one, which init filled with white.
    QCOMPARE(m_test->dialogs.colorCustomColorsOffered.last()[0], 0xFFFFFFu);
    QVERIFY(dlg.CancelButton());
    // A cancel also resets Color to 0.
    QCOMPARE(dlg.Color(), 0u);
    // The cancelled result's black table was not copied back into the shared table.
    QCOMPARE(cCommonDlg::CustomColors()[15], 0xFFFFFFu);

    CommonDialogBackend::ColorResult chosen;
    chosen.accepted = true;
    chosen.color = 0x4080FF;
    chosen.customColors.fill(0xFFFFFF);
    // An accepted result copies its custom colours into the shared table, here entry 3.
    chosen.customColors[3] = 0x00FF00;
    m_test->dialogs.colorResults.enqueue(chosen);
    dlg.ShowColor();
    QVERIFY(!dlg.CancelButton());
    QCOMPARE(dlg.Color(), 0x4080FFu);
    QCOMPARE(cCommonDlg::CustomColors()[3], 0x00FF00u);

    // Every instance shares the custom colours.
    cCommonDlg other(m_test->services);
    other.setForm(&owner);
    other.ShowColor();
    QCOMPARE(m_test->dialogs.colorCustomColorsOffered.last()[3], 0x00FF00u);
}

void tst_cCommonDlg::formCopiesOwnerFont_data() {
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("fontSize");

    // FontSize is the owner's point size rounded to an integer with halves going to even: 9.75
    // gives 10, 10.5 gives 10, 13.5 gives 14.
    QTest::newRow("9.75") << 9.75 << 10;
    QTest::newRow("10.5 to even") << 10.5 << 10;
    QTest::newRow("13.5 to even") << 13.5 << 14;
    QTest::newRow("12") << 12.0 << 12;
}

void tst_cCommonDlg::formCopiesOwnerFont() {
    QFETCH(double, points);
    QFETCH(int, fontSize);

    QWidget owner;
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSizeF(points);
    font.setBold(true);
    font.setUnderline(true);
    owner.setFont(font);
    cCommonDlg dlg(m_test->services);
    // Colour is set before setForm and survives it, while the font properties are taken from the
    // owner's font.
    dlg.setColor(0x0000FF);
    dlg.setForm(&owner);
    QCOMPARE(dlg.Form(), &owner);
    QCOMPARE(dlg.FontName(), QStringLiteral("IPAPGothic"));
    QCOMPARE(dlg.FontSize(), fontSize);
    QVERIFY(dlg.FontBold());
    // Italic and strikethrough come out false because the owner's font never sets them.
    QVERIFY(!dlg.FontItalic());
    QVERIFY(dlg.FontUnderline());
    QVERIFY(!dlg.FontStrikethru());
    QCOMPARE(dlg.Color(), 0x0000FFu);
}

void tst_cCommonDlg::fontSizeRounding_data() {
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("fontSize");

    // -16, -14 and -18 pixels at 96 dpi.
    QTest::newRow("12") << 12.0 << 12;
    QTest::newRow("10.5 to even") << 10.5 << 10;
    QTest::newRow("13.5 to even") << 13.5 << 14;
}

void tst_cCommonDlg::fontSizeRounding() {
    QFETCH(double, points);
    QFETCH(int, fontSize);

    cCommonDlg dlg(m_test->services);
    QWidget owner;
    dlg.setForm(&owner);
    // The same rounding is checked on the path through an accepted font dialog instead of the
    // owner's font.
    m_test->dialogs.fontResults.enqueue(acceptedFont(points, true));
    dlg.ShowFont();
    QVERIFY(!dlg.CancelButton());
    QCOMPARE(dlg.FontSize(), fontSize);
    QCOMPARE(dlg.FontName(), QStringLiteral("IPAGothic"));
    QVERIFY(dlg.FontBold());
    QVERIFY(dlg.FontItalic());
    QVERIFY(dlg.FontUnderline());
    QVERIFY(!dlg.FontStrikethru());
    QCOMPARE(dlg.Color(), 0x0000FFu);
}

void tst_cCommonDlg::fontStartsFromPropertiesAndCancelClears() {
    QWidget owner;
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSizeF(9.75);
    owner.setFont(font);
    cCommonDlg dlg(m_test->services);
    dlg.setForm(&owner);
    // An empty FontName makes the dialog offer the owner's font name, while size, italic and
    // colour come from the properties set here.
    dlg.setFontName(QString());
    dlg.setFontSize(14);
    dlg.setFontItalic(true);
    dlg.setColor(0x008000);
    dlg.setFlags(0x101);
    // Rejected font result with error code 0x2001.
    m_test->dialogs.fontResults.enqueue({false, {}, 0x2001});
    dlg.ShowFont();

    const auto& offered = m_test->dialogs.fontInitials.last();
    QCOMPARE(offered.name, QStringLiteral("IPAPGothic")); // empty name: the owner's
    QCOMPARE(offered.pointSize, 14.0);
    QVERIFY(offered.italic);
    QCOMPARE(offered.color, 0x008000u);

    // A cancel records the error and clears name, size, italic and colour.
    QVERIFY(dlg.CancelButton());
    QCOMPARE(dlg.ErrNumber(), 0x2001);
    QVERIFY(dlg.FontName().isEmpty());
    QCOMPARE(dlg.FontSize(), 0);
    QVERIFY(!dlg.FontItalic());
    QCOMPARE(dlg.Color(), 0u);
    // The owner's own font is untouched.
    QCOMPARE(owner.font().pointSizeF(), 9.75);
    QVERIFY(!owner.font().italic());
}

void tst_cCommonDlg::showHelp_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("opened");

    // Help is launched only with both a file and a non-zero command; the launcher then gets an
    // empty program and the file as its only argument.
    QTest::newRow("file and command") << "/usr/share/doc/velmora/help.html" << 3 << true;
    QTest::newRow("command 0") << "/usr/share/doc/velmora/help.html" << 0 << false;
    QTest::newRow("no file") << "" << 3 << false;
}

void tst_cCommonDlg::showHelp() {
    QFETCH(QString, file);
    QFETCH(int, command);
    QFETCH(bool, opened);

    cCommonDlg dlg(m_test->services);
    QWidget owner;
    dlg.setForm(&owner);
    // This cancelled colour dialog sets CancelButton, which ShowHelp must leave unchanged.
    dlg.ShowColor(); // cancelled: CancelButton is true
    dlg.setHelpFile(file);
    dlg.setHelpCommand(command);
    dlg.ShowHelp();
    QCOMPARE(m_test->launcher.calls.size(), opened ? 1 : 0);
    if (opened) {
        QVERIFY(m_test->launcher.calls.first().program.isEmpty());
        QCOMPARE(m_test->launcher.calls.first().arguments, QStringList{file});
    }
    QVERIFY(dlg.CancelButton());
}

void tst_cCommonDlg::helpKeyAsText() {
    cCommonDlg dlg(m_test->services);
    // HelpKey holds an integer: text that is not a number keeps the previous value, " 12.5 "
    // becomes 12, and a negative value is kept.
    dlg.setHelpKey(QStringLiteral("42"));
    QCOMPARE(dlg.HelpKey(), QStringLiteral("42"));
    dlg.setHelpKey(QStringLiteral("abc"));
    QCOMPARE(dlg.HelpKey(), QStringLiteral("42"));
    dlg.setHelpKey(QStringLiteral(" 12.5 "));
    QCOMPARE(dlg.HelpKey(), QStringLiteral("12"));
    dlg.setHelpKey(QStringLiteral("-7"));
    QCOMPARE(dlg.HelpKey(), QStringLiteral("-7"));
}

// The test class is declared in this .cpp file, so its moc output has to be included right after.
QTEST_MAIN(tst_cCommonDlg)
#include "tst_ccommondlg.moc"
