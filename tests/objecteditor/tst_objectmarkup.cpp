/*
 * Checks BuildObjectMarkup, which turns the fields of one ObjectEditorModel page (table, rule or
 * image) into the exact HTML text to insert, and the free function tableCount, which turns a
 * count's text into a whole number. Each markup row carries a Setup callable that edits a fresh
 * model through setText, pick, toggleLabel and setShaded. markup() applies that callable and
 * compares the whole output string. Expected table bodies come from cells(), so they follow
 * whatever row and column counts the code settles on.
 */
#include "objecteditor/objecteditormodel.h"
#include "objecteditor/objectmarkup.h"

#include <QTest>

#include <functional>

using Setup = std::function<void(ObjectEditorModel&)>;
// Registers the std::function type so QTest can hold it in a data column and QFETCH can take it
// back out.
Q_DECLARE_METATYPE(Setup)

namespace {

using F = ObjectField;

// Builds the placeholder body a table is expected to hold. There is one TR per row and one TD per
// column, numbered from 1, with four spaces of indent per level and CRLF after every line. For
// example, cells(1, 2) gives a TR line, TD lines for row 1 column 1 and row 1 column 2, and a
// closing TR line. Zero rows give an empty string.
QString cells(int rows, int columns) {
    QString text;
    for (int r = 1; r <= rows; ++r) {
        text += QStringLiteral("    <TR>\r\n");
        for (int c = 1; c <= columns; ++c)
            text += QStringLiteral("        <TD>...%1行%2列目...</TD>\r\n").arg(r).arg(c);
        text += QStringLiteral("    </TR>\r\n");
    }
    return text;
}

} // namespace

// The markup OK inserts, built from the fields as the user leaves them.
class tst_ObjectMarkup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void markup_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("markup");

        // A setup that changes nothing, so these rows show the defaults: a 3 by 3 table with
        // BORDER=2, a rule of SIZE=2 with NOSHADE, and an image with the placeholder path,
        // ALIGN=TOP and an empty ALT.
        const Setup opening = [](ObjectEditorModel&) {};
        QTest::newRow("table at opening") << opening << int(TablePage)
                                          << QStringLiteral("<TABLE BORDER=2>\r\n") + cells(3, 3) +
                                                 QStringLiteral("</TABLE>\r\n");
        QTest::newRow("rule at opening")
            << opening << int(RulePage) << QStringLiteral("<HR SIZE=2 NOSHADE>\r\n");
        QTest::newRow("image at opening")
            << opening << int(ImagePage)
            << QStringLiteral("<IMG SRC=\"...画像ﾊﾟｽ...\" ALIGN=TOP ALT=\"\">");

        // Toggling the Border label leaves a bare BORDER with no value. A percent width is written
        // quoted as "80%", and the caption gets its own line before the cells.
        QTest::newRow("table 1x2, no border value, 80%, centred, caption")
            << Setup([](ObjectEditorModel& m) {
                   m.setText(TablePage, F::Rows, QStringLiteral("1"));
                   m.setText(TablePage, F::Columns, QStringLiteral("2"));
                   m.toggleLabel(TablePage, F::Border);
                   m.pick(TablePage, F::WidthUnit, QStringLiteral("%"));
                   m.setText(TablePage, F::Width, QStringLiteral("80"));
                   m.pick(TablePage, F::Alignment, QStringLiteral("中央"));
                   m.setText(TablePage, F::Caption, QStringLiteral("T"));
               })
            << int(TablePage)
            << QStringLiteral("<TABLE BORDER WIDTH=\"80%\" ALIGN=CENTER>\r\n"
                              "<CAPTION>T</CAPTION>\r\n") +
                   cells(1, 2) + QStringLiteral("</TABLE>\r\n");
        // On the table page the Size field supplies HEIGHT, written unquoted because its unit is
        // pixels. A typed border of 4 replaces the default 2.
        QTest::newRow("table height in pixels, border 4")
            << Setup([](ObjectEditorModel& m) {
                   m.pick(TablePage, F::HeightUnit, QStringLiteral("ﾋﾟｸｾﾙ"));
                   m.setText(TablePage, F::Size, QStringLiteral("200"));
                   m.setText(TablePage, F::Border, QStringLiteral("4"));
               })
            << int(TablePage)
            << QStringLiteral("<TABLE BORDER=4 HEIGHT=200>\r\n") + cells(3, 3) +
                   QStringLiteral("</TABLE>\r\n");
        // Blanks around a typed unit are ignored, so " %" and "% " both count as percent. Width
        // and height then appear quoted at 100%.
        QTest::newRow("units typed with blanks")
            << Setup([](ObjectEditorModel& m) {
                   m.setText(TablePage, F::HeightUnit, QStringLiteral(" %"));
                   m.setText(TablePage, F::WidthUnit, QStringLiteral("% "));
               })
            << int(TablePage)
            << QStringLiteral("<TABLE BORDER=2 WIDTH=\"100%\" "
                              "HEIGHT=\"100%\" ALIGN=LEFT>\r\n") +
                   cells(3, 3) + QStringLiteral("</TABLE>\r\n");
        // Once the Alignment label is toggled, the box takes free text, and a known word is still
        // mapped to its keyword, TOP here.
        QTest::newRow("table alignment typed as top")
            << Setup([](ObjectEditorModel& m) {
                   m.toggleLabel(TablePage, F::Alignment);
                   m.setText(TablePage, F::Alignment, QStringLiteral("上"));
                   m.setText(TablePage, F::Rows, QStringLiteral("1"));
                   m.setText(TablePage, F::Columns, QStringLiteral("1"));
               })
            << int(TablePage)
            << QStringLiteral("<TABLE BORDER=2 ALIGN=TOP>\r\n") + cells(1, 1) +
                   QStringLiteral("</TABLE>\r\n");
        // Alignment text that maps to no keyword drops ALIGN entirely; the raw text is not
        // written.
        QTest::newRow("table alignment typed unknown") << Setup([](ObjectEditorModel& m) {
            m.toggleLabel(TablePage, F::Alignment);
            m.setText(TablePage, F::Alignment, QStringLiteral("x"));
            m.setText(TablePage, F::Rows, QStringLiteral("1"));
            m.setText(TablePage, F::Columns, QStringLiteral("1"));
        }) << int(TablePage)
                                                       << QStringLiteral("<TABLE BORDER=2>\r\n") +
                                                              cells(1, 1) +
                                                              QStringLiteral("</TABLE>\r\n");

        // A pixel width is written unquoted. setShaded(true) removes NOSHADE, so a shaded rule
        // ends with its ALIGN.
        QTest::newRow("rule 300 pixels, size 5, right, 3D") << Setup([](ObjectEditorModel& m) {
            m.pick(RulePage, F::WidthUnit, QStringLiteral("ﾋﾟｸｾﾙ"));
            m.setText(RulePage, F::Width, QStringLiteral("300"));
            m.setText(RulePage, F::Size, QStringLiteral("5"));
            m.pick(RulePage, F::Alignment, QStringLiteral("右"));
            m.setShaded(true);
        }) << int(RulePage) << QStringLiteral("<HR WIDTH=300 SIZE=5 ALIGN=RIGHT>\r\n");
        // With Size switched off and the rule shaded, no attribute is left and the tag is a bare
        // HR.
        QTest::newRow("rule with every attribute off, 3D") << Setup([](ObjectEditorModel& m) {
            m.toggleLabel(RulePage, F::Size);
            m.setShaded(true);
        }) << int(RulePage) << QStringLiteral("<HR>\r\n");
        // Only a percent width is quoted; compare the pixel width of 300 above.
        QTest::newRow("rule width in percent is quoted") << Setup([](ObjectEditorModel& m) {
            m.pick(RulePage, F::WidthUnit, QStringLiteral("%"));
            m.setText(RulePage, F::Width, QStringLiteral("50"));
        }) << int(RulePage) << QStringLiteral("<HR WIDTH=\"50%\" SIZE=2 ALIGN=LEFT NOSHADE>\r\n");
        // The size text goes into the markup unchecked, so an empty box yields "SIZE=" followed
        // directly by the next attribute.
        QTest::newRow("rule size written as typed")
            << Setup([](ObjectEditorModel& m) { m.setText(RulePage, F::Size, QStringLiteral("")); })
            << int(RulePage) << QStringLiteral("<HR SIZE= NOSHADE>\r\n");

        // A link wraps the IMG in an A element and the caption becomes ALT. Attributes come in the
        // order SRC, ALIGN, BORDER, ALT.
        QTest::newRow("image with link, border 2, caption, bottom")
            << Setup([](ObjectEditorModel& m) {
                   m.setText(ImagePage, F::Path, QStringLiteral("P"));
                   m.setText(ImagePage, F::Link, QStringLiteral("L"));
                   m.setText(ImagePage, F::Border, QStringLiteral("2"));
                   m.setText(ImagePage, F::Caption, QStringLiteral("A"));
                   m.pick(ImagePage, F::Alignment, QStringLiteral("下"));
               })
            << int(ImagePage)
            << QStringLiteral(
                   "<A HREF=\"L\"><IMG SRC=\"P\" ALIGN=BOTTOM BORDER=2 ALT=\"A\"></A>\r\n");
        // Toggling the Border label on the image page brings in BORDER=2, taken from the default
        // text of the box.
        QTest::newRow("image border from a disabled box")
            << Setup([](ObjectEditorModel& m) { m.toggleLabel(ImagePage, F::Border); })
            << int(ImagePage)
            << QStringLiteral("<IMG SRC=\"...画像ﾊﾟｽ...\" ALIGN=TOP BORDER=2 ALT=\"\">");
        // A border that does not read as a number is left out instead of being written as typed.
        QTest::newRow("image border not a number") << Setup([](ObjectEditorModel& m) {
            m.setText(ImagePage, F::Border, QStringLiteral("abc"));
        }) << int(ImagePage) << QStringLiteral("<IMG SRC=\"...画像ﾊﾟｽ...\" ALIGN=TOP ALT=\"\">");
        // WIDTH is written before HEIGHT whichever was set first. The percent height is quoted and
        // the pixel width is not, and toggling Alignment off removes ALIGN.
        QTest::newRow("image sizes: height percent, width pixels, no alignment")
            << Setup([](ObjectEditorModel& m) {
                   m.pick(ImagePage, F::HeightUnit, QStringLiteral("%"));
                   m.setText(ImagePage, F::Size, QStringLiteral("50"));
                   m.pick(ImagePage, F::WidthUnit, QStringLiteral("ﾋﾟｸｾﾙ"));
                   m.setText(ImagePage, F::Width, QStringLiteral("120"));
                   m.toggleLabel(ImagePage, F::Alignment);
               })
            << int(ImagePage)
            << QStringLiteral("<IMG SRC=\"...画像ﾊﾟｽ...\" WIDTH=120 HEIGHT=\"50%\" ALT=\"\">");
    }

    // Each row builds its own model with a null parent, so no row sees another row's edits.
    void markup() {
        QFETCH(Setup, setup);
        QFETCH(int, page);
        QFETCH(QString, markup);
        ObjectEditorModel model(nullptr);
        setup(model);
        QCOMPARE(BuildObjectMarkup(model, page), markup);
    }

    // Shows how count text is read. Zero, empty or non-numeric text falls back to 1, while leading
    // digits are kept, so "2x" gives 2. Fractions round half to even: 2.5 gives 2, 3.5 gives 4 and
    // 19.9 gives 20. Text of 0.4 is not zero, so it escapes the fallback, rounds to 0 and leaves
    // the table with no rows.
    void tableRowsAndColumns_data() {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("columnCount");

        QTest::newRow("rows 0") << "0"
                                << "1" << 1 << 1;
        QTest::newRow("rows empty") << ""
                                    << "1" << 1 << 1;
        QTest::newRow("rows abc") << "abc"
                                  << "1" << 1 << 1;
        QTest::newRow("columns 2x") << "1"
                                    << "2x" << 1 << 2;
        QTest::newRow("rows 19.9") << "19.9"
                                   << "1" << 20 << 1;
        QTest::newRow("rows 2.5") << "2.5"
                                  << "1" << 2 << 1;
        QTest::newRow("rows 3.5") << "3.5"
                                  << "1" << 4 << 1;
        QTest::newRow("rows 0.4") << "0.4"
                                  << "1" << 0 << 1;
        QTest::newRow("columns empty") << "1"
                                       << "" << 1 << 1;
    }

    // Only the two counts are set, so the opening tag keeps its default form and just the body
    // changes with the counts.
    void tableRowsAndColumns() {
        QFETCH(QString, rows);
        QFETCH(QString, columns);
        QFETCH(int, rowCount);
        QFETCH(int, columnCount);
        ObjectEditorModel model(nullptr);
        model.setText(TablePage, F::Rows, rows);
        model.setText(TablePage, F::Columns, columns);
        QCOMPARE(BuildObjectMarkup(model, TablePage), QStringLiteral("<TABLE BORDER=2>\r\n") +
                                                          cells(rowCount, columnCount) +
                                                          QStringLiteral("</TABLE>\r\n"));
    }

    // Counts far past what the boxes allow stop at the largest table.
    void tableCount_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        // Values far beyond any integer range still clamp to MaxTableCount instead of overflowing.
        // Because "100001" is one past the largest count, MaxTableCount is 100000. A huge negative
        // value falls back to 1.
        QTest::newRow("1e300") << "1e300" << MaxTableCount;
        QTest::newRow("1e19") << "1e19" << MaxTableCount;
        QTest::newRow("one past the largest") << "100001" << MaxTableCount;
        QTest::newRow("-1e300") << "-1e300" << 1;
    }

    void tableCount() {
        QFETCH(QString, text);
        QFETCH(int, count);
        // The leading :: reaches the free function, since the slot is itself named tableCount.
        QCOMPARE(::tableCount(text), count);
    }
};

// Runs the tests with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(tst_ObjectMarkup)
#include "tst_objectmarkup.moc"
