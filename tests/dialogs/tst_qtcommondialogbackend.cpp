/*
 * Checks QtCommonDialogBackend, which turns CommonDialogBackend requests into Qt file, colour and
 * font dialogs and turns what the user chose back into results. Each dialog test registers a check
 * with whenModal before calling the backend, because the call runs the dialog modally and returns
 * only once the dialog closes. The check inspects the dialog, plays the user's part and closes it,
 * and a checked flag proves it ran. Name filters are tested on their own, as a conversion from
 * description-and-pattern pairs to Qt filter strings.
 */
#include "dialogs/qtcommondialogbackend.h"
#include "modaldriver.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Runs the check on the dialog once it is up; the check closes it.
void whenModal(std::function<void(QWidget*)> check) {
    // The predicate accepts any widget, so the first modal dialog shown goes to the check.
    WhenModalShown([](const QWidget*) { return true; }, std::move(check));
}

// The first filter is the one the open dialog selects at the start.
const QList<CommonDialogBackend::Filter> HtmlFilters = {
    {QStringLiteral("Html Files (*.Html;*.Htm)"), QStringLiteral("*.Html;*.Htm")},
    {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")}};

} // namespace

class tst_QtCommonDialogBackend : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nameFilters_data();
    void nameFilters();
    void openDialog();
    void saveDialogOverwritePrompt_data();
    void saveDialogOverwritePrompt();
    void colorDialogCustomColors();
    void fontDialog_data();
    void fontDialog();
    void fontDialogStoredFaceThroughSubstitute();
    void fontSizeTakesFullWidthDigits();
};

void tst_QtCommonDialogBackend::nameFilters_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<QString>("qtFilter");

    // The semicolons between the patterns in the description become spaces in the Qt filter.
    QTest::newRow("patterns in the description") << "Html Files (*.Html;*.Htm)"
                                                 << "*.Html;*.Htm"
                                                 << "Html Files (*.Html *.Htm)";
    // "*.*" comes out as "*".
    QTest::newRow("all files") << "All Files (*.*)"
                               << "*.*"
                               << "All Files (*)";
    // A description that is not ASCII passes through unchanged when it already carries its
    // patterns.
    QTest::newRow("japanese description")
        << QStringLiteral("Htmlﾌﾞﾗｳｻﾞ (*.exe)") << "*.exe" << QStringLiteral("Htmlﾌﾞﾗｳｻﾞ (*.exe)");
    // A description without patterns gets them appended in parentheses.
    QTest::newRow("no patterns in the description") << "Gif"
                                                    << "*.Gif"
                                                    << "Gif (*.Gif)";
    // Empty patterns give no filter at all, not an empty string.
    QTest::newRow("no pattern at all") << "Jpg"
                                       << ""
                                       << "";
}

void tst_QtCommonDialogBackend::nameFilters() {
    QFETCH(QString, description);
    QFETCH(QString, patterns);
    QFETCH(QString, qtFilter);
    const QStringList filters = QtCommonDialogBackend::nameFilters({{description, patterns}});
    // An empty expected filter means an empty list, not a list holding one empty string.
    QCOMPARE(filters, qtFilter.isEmpty() ? QStringList() : QStringList{qtFilter});
}

void tst_QtCommonDialogBackend::openDialog() {
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("index.html"));
    QFile file(page);
    // A real, empty file, so a dialog in ExistingFile mode can accept it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    CommonDialogBackend::FileRequest request;
    request.title = QStringLiteral("ﾌｧｲﾙを選んで下さい。");
    request.filters = HtmlFilters;
    request.initialDir = QDir::tempPath();
    request.proposedName = page;
    // The flags are passed to the backend unchanged; the check reads only what the dialog shows.
    request.flags = 0x00281804;

    bool checked = false;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        checked = true;
        QCOMPARE(dialog->windowTitle(), request.title);
        QCOMPARE(dialog->nameFilters(),
                 QStringList({"Html Files (*.Html *.Htm)", "All Files (*)"}));
        QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("Html Files (*.Html *.Htm)"));
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        // The dialog opens in the proposed file's folder, not in initialDir, which is the system
        // temp folder.
        QCOMPARE(dialog->directory().absolutePath(), QDir(dir.path()).absolutePath());
        static_cast<QDialog*>(dialog)->accept(); // as the open button does
    });
    QtCommonDialogBackend backend;
    QWidget owner;
    const auto result = backend.getOpenFileName(&owner, request);
    QVERIFY(checked);
    QVERIFY(result.accepted);
    // Accepting without picking returns the proposed file, so the backend selected it in the
    // dialog.
    QCOMPARE(result.path, page);
}

void tst_QtCommonDialogBackend::saveDialogOverwritePrompt_data() {
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<bool>("asks");

    // The two flag values differ only in the 0x2 bit, and that bit alone decides whether the
    // dialog confirms an overwrite.
    QTest::newRow("save set") << 0x00280806u << true;
    QTest::newRow("no prompt bit") << 0x00280804u << false;
}

void tst_QtCommonDialogBackend::saveDialogOverwritePrompt() {
    QFETCH(quint32, flags);
    QFETCH(bool, asks);

    CommonDialogBackend::FileRequest request;
    request.filters = HtmlFilters;
    request.initialDir = QDir::tempPath();
    request.proposedName = QStringLiteral("無題.HTML");
    request.flags = flags;
    bool checked = false;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        checked = true;
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->fileMode(), QFileDialog::AnyFile);
        // The dialog asks before overwriting exactly when DontConfirmOverwrite is off.
        QCOMPARE(!dialog->testOption(QFileDialog::DontConfirmOverwrite), asks);
        dialog->reject();
    });
    QtCommonDialogBackend backend;
    QWidget owner;
    const auto result = backend.getSaveFileName(&owner, request);
    QVERIFY(checked);
    // A rejected dialog gives a result that is not accepted.
    QVERIFY(!result.accepted);
}

void tst_QtCommonDialogBackend::colorDialogCustomColors() {
    // Colours are packed with red in the low byte, so 0x0000FF is red and 0xFFFFFF white.
    std::array<quint32, 16> custom;
    custom.fill(0xFFFFFF);
    custom[1] = 0x0000FF; // red
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        QVERIFY(dialog);
        // 0xC08040 unpacks as red 0x40, green 0x80 and blue 0xC0.
        QCOMPARE(dialog->currentColor(), QColor(0x40, 0x80, 0xC0));
        QCOMPARE(QColorDialog::customColor(1), QColor(Qt::red));
        // What the user does in the dialog:
        QColorDialog::setCustomColor(2, QColor(Qt::green));
        dialog->setCurrentColor(QColor(Qt::blue));
        dialog->accept();
    });
    QtCommonDialogBackend backend;
    QWidget owner;
    const auto result = backend.chooseColor(&owner, 0xC08040, custom, 0x1);
    QVERIFY(result.accepted);
    QCOMPARE(result.color, 0xFF0000u); // blue in the third byte
    QCOMPARE(result.customColors[1], 0x0000FFu);
    QCOMPARE(result.customColors[2], 0x00FF00u);
    // Entries the user never touched come back as they went in.
    QCOMPARE(result.customColors[0], 0xFFFFFFu);
}

void tst_QtCommonDialogBackend::fontDialog_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("pickedFamily"); // empty: the user picks nothing
    QTest::addColumn<QString>("pickedStyle");
    QTest::addColumn<bool>("boldAfter");
    QTest::addColumn<bool>("italicAfter");

    // Qt offers "Serif", "Sans Serif" and "Monospace" with an upright, an
    // italic and an oblique style on every fontconfig system, whatever fonts
    // are installed.
    QTest::newRow("italic shown and kept") << "Serif" << true << ""
                                           << "" << false << true;
    // A face with a bold style: fonts-dejavu-core, which the install script
    // installs.
    QTest::newRow("bold face picked") << "Sans Serif" << true << "DejaVu Sans"
                                      << "Bold" << true << false;
}

// The font checks go through a wrapper dialog that holds a QFontDialog and a cmdColor button, and
// the FontChoice carries a colour the font dialog itself never edits.
void tst_QtCommonDialogBackend::fontDialog() {
    QFETCH(QString, family);
    QFETCH(bool, italic);
    QFETCH(QString, pickedFamily);
    QFETCH(QString, pickedStyle);
    QFETCH(bool, boldAfter);
    QFETCH(bool, italicAfter);
    // The families the font dialog lists.
    const QStringList families = QFontDatabase::families();
    // Both families must be installed; an empty picked family means no pick and is not looked up.
    for (const QString& needed : {family, pickedFamily}) {
        if (!needed.isEmpty())
            QVERIFY2(families.contains(needed), qPrintable(needed + " is not installed"));
    }

    CommonDialogBackend::FontChoice initial;
    initial.name = family;
    initial.pointSize = 12;
    initial.italic = italic;
    initial.color = 0x0000FF;
    bool checked = false;
    whenModal([&](QWidget* modal) {
        // The modal widget is the wrapper, so the font dialog is found among its children.
        auto* fonts = modal->findChild<QFontDialog*>();
        QVERIFY(fonts);
        QCOMPARE(fonts->currentFont().family(), family);
        QCOMPARE(fonts->currentFont().pointSizeF(), 12.0);
        QCOMPARE(fonts->currentFont().italic(), italic);
        QVERIFY(modal->findChild<QPushButton*>(QStringLiteral("cmdColor")));
        if (!pickedFamily.isEmpty()) {
            QFont picked(pickedFamily);
            picked.setPointSizeF(12);
            picked.setStyleName(pickedStyle);
            fonts->setCurrentFont(picked);
        }
        checked = true;
        // Accepting the wrapper ends the backend's call.
        qobject_cast<QDialog*>(modal)->accept();
    });
    QtCommonDialogBackend backend;
    QWidget owner;
    const auto result = backend.chooseFont(&owner, initial, 0x101 | 0x40, 0, 0);
    QVERIFY(checked);
    QVERIFY(result.accepted);
    // Without a pick, the initial family comes back.
    QCOMPARE(result.font.name, pickedFamily.isEmpty() ? family : pickedFamily);
    QCOMPARE(result.font.pointSize, 12.0);
    QCOMPARE(result.font.bold, boldAfter);
    // Picking the Bold style turns bold on and drops the italic of the initial font, since the
    // picked font has none.
    QCOMPARE(result.font.italic, italicAfter);
    // The colour is carried through unchanged.
    QCOMPARE(result.font.color, 0x0000FFu);
}

// The stored default face is installed nowhere here; the program shows it
// through a substitute. The dialog opens on that substitute and the stored
// size, and OK without a change gives the stored face back.
void tst_QtCommonDialogBackend::fontDialogStoredFaceThroughSubstitute() {
    const QString stored = QStringLiteral("ＭＳ Ｐゴシック");
    const QString substitute = QStringLiteral("DejaVu Sans");
    QVERIFY2(QFontDatabase::families().contains(substitute), "DejaVu Sans is not installed");
    QVERIFY(!QFontDatabase::families().contains(stored));
    // The substitution makes the stored family resolve to DejaVu Sans for the rest of the process.
    QFont::insertSubstitution(stored, substitute);

    CommonDialogBackend::FontChoice initial;
    initial.name = stored;
    initial.pointSize = 9;
    bool checked = false;
    whenModal([&](QWidget* modal) {
        auto* fonts = modal->findChild<QFontDialog*>();
        QVERIFY(fonts);
        // The dialog shows the substitute, since the stored family is not installed.
        QCOMPARE(fonts->currentFont().family(), substitute);
        QCOMPARE(fonts->currentFont().pointSizeF(), 9.0);
        checked = true;
        qobject_cast<QDialog*>(modal)->accept();
    });
    QtCommonDialogBackend backend;
    QWidget owner;
    const auto result = backend.chooseFont(&owner, initial, 0x101 | 0x40, 0, 0);
    // The substitution is removed before any check that could return early, so it never outlives
    // this test.
    QFont::removeSubstitutions(stored);
    QVERIFY(checked);
    QVERIFY(result.accepted);
    // OK without a change returns the stored name, not the substitute's.
    QCOMPARE(result.font.name, stored);
    QCOMPARE(result.font.pointSize, 9.0);
    QCOMPARE(result.font.bold, false);
}

// An input method types the size full-width: "１２" is 12 points.
void tst_QtCommonDialogBackend::fontSizeTakesFullWidthDigits() {
    CommonDialogBackend::FontChoice initial;
    initial.name = QStringLiteral("Sans Serif");
    initial.pointSize = 9;
    bool checked = false;
    whenModal([&](QWidget* modal) {
        auto* fonts = modal->findChild<QFontDialog*>();
        QVERIFY(fonts);
        QLineEdit* sizeBox = nullptr;
        // The size box is taken to be the line edit with a validator that shows the initial size
        // 9; if several match, the last one wins.
        for (QLineEdit* box : fonts->findChildren<QLineEdit*>()) {
            if (box->validator() && box->text() == QLatin1String("9"))
                sizeBox = box;
        }
        QVERIFY(sizeBox);
        // The input method commits its text in one piece.
        sizeBox->selectAll();
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("１２"));
        QApplication::sendEvent(sizeBox, &commit);
        // The box holds ASCII digits afterwards, so the full-width digits are converted as they
        // are entered.
        QCOMPARE(sizeBox->text(), QStringLiteral("12"));
        checked = true;
        qobject_cast<QDialog*>(modal)->accept();
    });
    QtCommonDialogBackend backend;
    QWidget owner;
    const auto result = backend.chooseFont(&owner, initial, 0x101 | 0x40, 0, 0);
    QVERIFY(checked);
    QVERIFY(result.accepted);
    QCOMPARE(result.font.pointSize, 12.0);
}

QTEST_MAIN(tst_QtCommonDialogBackend)
#include "tst_qtcommondialogbackend.moc"
