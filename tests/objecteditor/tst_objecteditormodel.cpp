/*
 * Tests ObjectEditorModel, the field rules of the object editor, without any widgets: each test
 * builds a model with a null parent, drives it, and reads back the text, enabled state and choice
 * list of a field on a page. setText acts like typing and runs a field's rules only when the text
 * changes; pick acts like choosing from the list and runs them even for the same entry;
 * toggleLabel acts like clicking a field's label. Data rows give pages as plain numbers, 0 for the
 * table, 1 for the rule and 2 for the image, as the row names show. The free function bareFileName
 * is tested last.
 */
#include "objecteditor/objecteditormodel.h"
#include "common/filename.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using Setup = std::function<void(ObjectEditorModel&)>;
// QTest::addColumn and QFETCH need these types declared as metatypes.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(ObjectField)

namespace {

using F = ObjectField;

// The units in list order; a unit typed outside this list goes back to the first entry.
const QStringList Units{QStringLiteral("標準"), QStringLiteral("%"), QStringLiteral("ﾋﾟｸｾﾙ")};
// Ten entries from 100 down to 10 in steps of 10, the list for percent values.
const QStringList Percents{"100", "90", "80", "70", "60", "50", "40", "30", "20", "10"};
// Eight even entries from 2 to 16, the list for pixel values and borders.
const QStringList Evens{"2", "4", "6", "8", "10", "12", "14", "16"};
const QStringList Horizontal{QStringLiteral("左"), QStringLiteral("中央"), QStringLiteral("右")};

} // namespace

// The field rules of the object editor, without the dialog.
class tst_ObjectEditorModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openingState_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<ObjectField>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("list");

        const QStringList none;
        QTest::newRow("table columns") << 0 << F::Columns << "3" << true << none;
        QTest::newRow("table rows") << 0 << F::Rows << "3" << true << none;
        // The table's height starts at "2" but disabled until its unit or label enables it.
        QTest::newRow("table height") << 0 << F::Size << "2" << false << none;
        QTest::newRow("table height unit") << 0 << F::HeightUnit << "標準" << true << Units;
        QTest::newRow("table width") << 0 << F::Width << "100" << false << none;
        QTest::newRow("table width unit") << 0 << F::WidthUnit << "標準" << true << Units;
        QTest::newRow("table alignment") << 0 << F::Alignment << "左" << false << Horizontal;
        QTest::newRow("table border") << 0 << F::Border << "2" << true << Evens;
        QTest::newRow("table caption") << 0 << F::Caption << "" << true << none;

        // The rule's size list runs from 1 to 40.
        QStringList sizes;
        for (int n = 1; n <= 40; ++n)
            sizes << QString::number(n);
        QTest::newRow("rule size") << 1 << F::Size << "2" << true << sizes;
        QTest::newRow("rule width") << 1 << F::Width << "100" << false << none;
        QTest::newRow("rule width unit") << 1 << F::WidthUnit << "標準" << true << Units;
        QTest::newRow("rule alignment") << 1 << F::Alignment << "左" << false << Horizontal;

        QTest::newRow("image caption") << 2 << F::Caption << "" << true << none;
        QTest::newRow("image path") << 2 << F::Path << "" << true << none;
        QTest::newRow("image link") << 2 << F::Link << "" << true << none;
        QTest::newRow("image height") << 2 << F::Size << "2" << false << none;
        QTest::newRow("image height unit") << 2 << F::HeightUnit << "標準" << true << Units;
        QTest::newRow("image width") << 2 << F::Width << "100" << false << none;
        QTest::newRow("image width unit") << 2 << F::WidthUnit << "標準" << true << Units;
        // The image's alignment starts enabled at "上" and has five choices, unlike the three of
        // the other pages.
        QTest::newRow("image alignment")
            << 2 << F::Alignment << "上" << true
            << QStringList{QStringLiteral("上"), QStringLiteral("中央"), QStringLiteral("下"),
                           QStringLiteral("左"), QStringLiteral("右")};
        // The image's border starts at "0", while the table's starts at "2".
        QTest::newRow("image border") << 2 << F::Border << "0" << true << Evens;
    }

    void openingState() {
        QFETCH(int, page);
        QFETCH(ObjectField, field);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        QFETCH(QStringList, list);
        ObjectEditorModel model(nullptr);
        QCOMPARE(model.text(page, field), text);
        QCOMPARE(model.isEnabled(page, field), enabled);
        QCOMPARE(model.list(page, field), list);
        // The rule's shading starts off.
        QVERIFY(!model.shaded());
    }

    // Typing into the rows and columns boxes, one text after the other.
    void rowsAndColumns_data() {
        QTest::addColumn<ObjectField>("field");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("shown");

        // Each typed text is applied after the one before, and the shown list gives the box's text
        // after each; 25 is over the limit and goes back to 3.
        QTest::newRow("rows 25") << F::Rows << QStringList{"2", "25"} << QStringList{"2", "3"};
        QTest::newRow("columns -1")
            << F::Columns << QStringList{"-", "-1"} << QStringList{"-", "3"};
        // Rows read a lone minus as the number 0, while the columns box keeps "-" as typed.
        QTest::newRow("rows minus") << F::Rows << QStringList{"-"} << QStringList{"0"};
        // Rows are rewritten as numbers: "02" becomes "2", "2x" becomes "2" and "1.50" becomes
        // "1.5"; the columns box keeps "2x".
        QTest::newRow("rows 02") << F::Rows << QStringList{"0", "02"} << QStringList{"0", "2"};
        QTest::newRow("rows 2x") << F::Rows << QStringList{"2x"} << QStringList{"2"};
        QTest::newRow("columns 2x") << F::Columns << QStringList{"2x"} << QStringList{"2x"};
        QTest::newRow("rows 1.50") << F::Rows << QStringList{"1.50"} << QStringList{"1.5"};
        QTest::newRow("rows abc") << F::Rows << QStringList{"abc"} << QStringList{"0"};
        QTest::newRow("rows empty") << F::Rows << QStringList{""} << QStringList{""};
        QTest::newRow("columns 19.9") << F::Columns << QStringList{"19.9"} << QStringList{"19.9"};
        // 19.9 stays and 20 goes back to 3, so only values below 20 are kept.
        QTest::newRow("columns 20") << F::Columns << QStringList{"20"} << QStringList{"3"};
        // Full-width digits, as an input method types them.
        QTest::newRow("columns １２") << F::Columns << QStringList{"１２"} << QStringList{"12"};
        // "２５" is first read as 25 and then goes back to 3 for being over the limit.
        QTest::newRow("rows ２５") << F::Rows << QStringList{"２５"} << QStringList{"3"};
        // The full-width point is read too, giving "1.5".
        QTest::newRow("rows １．５") << F::Rows << QStringList{"１．５"} << QStringList{"1.5"};
    }

    void rowsAndColumns() {
        QFETCH(ObjectField, field);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, shown);
        ObjectEditorModel model(nullptr);
        QSignalSpy redraws(&model, &ObjectEditorModel::tableSampleChanged);
        for (int i = 0; i < typed.size(); ++i) {
            model.setText(TablePage, field, typed[i]);
            QCOMPARE(model.text(TablePage, field), shown[i]);
        }
        // At least one tableSampleChanged for each text typed, including texts that are put back.
        QVERIFY(redraws.size() >= typed.size());
    }

    void widthUnitSwitchesValueAndAlignment() {
        ObjectEditorModel model(nullptr);
        // Picking "%" sets the width to 100, gives it the percent list and enables both width and
        // alignment.
        model.pick(TablePage, F::WidthUnit, QStringLiteral("%"));
        QCOMPARE(model.text(TablePage, F::Width), QStringLiteral("100"));
        QCOMPARE(model.list(TablePage, F::Width), Percents);
        QVERIFY(model.isEnabled(TablePage, F::Width));
        QVERIFY(model.isEnabled(TablePage, F::Alignment));

        model.pick(TablePage, F::Alignment, QStringLiteral("右"));
        // Switching to pixels sets the width to 2 with the even list; the alignment already picked
        // is kept.
        model.pick(TablePage, F::WidthUnit, QStringLiteral("ﾋﾟｸｾﾙ"));
        QCOMPARE(model.text(TablePage, F::Width), QStringLiteral("2"));
        QCOMPARE(model.list(TablePage, F::Width), Evens);

        // Back at "標準" both fields are disabled, but the alignment keeps its text.
        model.pick(TablePage, F::WidthUnit, QStringLiteral("標準"));
        QCOMPARE(model.text(TablePage, F::Width), QStringLiteral("100"));
        QVERIFY(!model.isEnabled(TablePage, F::Width));
        QVERIFY(!model.isEnabled(TablePage, F::Alignment));
        QCOMPARE(model.text(TablePage, F::Alignment), QStringLiteral("右"));

        // The image's alignment does not follow its width.
        model.pick(ImagePage, F::WidthUnit, QStringLiteral("%"));
        model.pick(ImagePage, F::WidthUnit, QStringLiteral("標準"));
        QVERIFY(model.isEnabled(ImagePage, F::Alignment));
    }

    void valueRules_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<ObjectField>("unitField");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<ObjectField>("valueField");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");

        // In pixels 999 is kept and 1000 goes back to 2.
        QTest::newRow("pixel height 1000") << 0 << F::HeightUnit << "ﾋﾟｸｾﾙ" << F::Size << "1000"
                                           << "2";
        QTest::newRow("pixel height empty") << 2 << F::HeightUnit << "ﾋﾟｸｾﾙ" << F::Size << ""
                                            << "2";
        QTest::newRow("pixel height 999") << 0 << F::HeightUnit << "ﾋﾟｸｾﾙ" << F::Size << "999"
                                          << "999";
        // An empty value goes back to the unit's default: 2 for pixels, 100 for percent.
        QTest::newRow("percent height empty") << 2 << F::HeightUnit << "%" << F::Size << ""
                                              << "100";
        // Percent values of 0 and 101 go back to 100.
        QTest::newRow("percent width 0") << 0 << F::WidthUnit << "%" << F::Width << "0"
                                         << "100";
        QTest::newRow("percent width 101") << 1 << F::WidthUnit << "%" << F::Width << "101"
                                           << "100";
        // A value typed with its own "%" sign is kept as typed.
        QTest::newRow("percent width 50%") << 0 << F::WidthUnit << "%" << F::Width << "50%"
                                           << "50%";
        QTest::newRow("pixel width abc") << 2 << F::WidthUnit << "ﾋﾟｸｾﾙ" << F::Width << "abc"
                                         << "2";
        QTest::newRow("percent width ５０") << 0 << F::WidthUnit << "%" << F::Width << "５０"
                                           << "50";
        // "１０００" is read as 1000 and then goes back to 2 for being over the limit.
        QTest::newRow("pixel height １０００") << 2 << F::HeightUnit << "ﾋﾟｸｾﾙ" << F::Size
                                             << "１０００" << "2";
        // A unit typed with spaces round it still counts as "%": the width is enabled and 0 goes
        // back to 100.
        QTest::newRow("unit typed over") << 0 << F::WidthUnit << " % " << F::Width << "0"
                                         << "100";
    }

    void valueRules() {
        QFETCH(int, page);
        QFETCH(ObjectField, unitField);
        QFETCH(QString, unit);
        QFETCH(ObjectField, valueField);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        ObjectEditorModel model(nullptr);
        // The unit is typed, not picked, and typing alone must enable the value field.
        model.setText(page, unitField, unit);
        QVERIFY(model.isEnabled(page, valueField));
        model.setText(page, valueField, typed);
        QCOMPARE(model.text(page, valueField), shown);
    }

    void unknownUnitGoesBackToStandard_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<ObjectField>("unitField");
        QTest::addColumn<ObjectField>("valueField");
        QTest::addColumn<QString>("standardValue");
        QTest::newRow("table height") << 0 << F::HeightUnit << F::Size << "2";
        QTest::newRow("image width") << 2 << F::WidthUnit << F::Width << "100";
        QTest::newRow("rule width") << 1 << F::WidthUnit << F::Width << "100";
    }

    void unknownUnitGoesBackToStandard() {
        QFETCH(int, page);
        QFETCH(ObjectField, unitField);
        QFETCH(ObjectField, valueField);
        QFETCH(QString, standardValue);
        ObjectEditorModel model(nullptr);
        model.pick(page, unitField, QStringLiteral("%"));
        model.setText(page, valueField, QStringLiteral("50"));
        // "a" is not in the unit list, so the unit goes back to "標準", the value to that page's
        // default, and the value field is disabled.
        model.setText(page, unitField, QStringLiteral("a"));
        QCOMPARE(model.text(page, unitField), QStringLiteral("標準"));
        QCOMPARE(model.text(page, valueField), standardValue);
        QVERIFY(!model.isEnabled(page, valueField));
    }

    void rewritingTheSameTextRunsNoRule() {
        ObjectEditorModel model(nullptr);
        model.pick(TablePage, F::WidthUnit, QStringLiteral("%"));
        model.setText(TablePage, F::Width, QStringLiteral("50"));
        QSignalSpy changes(&model, &ObjectEditorModel::fieldChanged);
        // Typing the same "%" changes no text, so no rule runs, no fieldChanged is emitted and the
        // width keeps 50.
        model.setText(TablePage, F::WidthUnit, QStringLiteral("%"));
        QCOMPARE(model.text(TablePage, F::Width), QStringLiteral("50"));
        QCOMPARE(changes.size(), 0);
        // A pick from the list runs the rule even for the same entry.
        model.pick(TablePage, F::WidthUnit, QStringLiteral("%"));
        QCOMPARE(model.text(TablePage, F::Width), QStringLiteral("100"));
    }

    void borderRule_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("enabled");
        // 1000 and -1 are outside the border's range: the text becomes "0" and the box is
        // disabled.
        QTest::newRow("1000") << "1000"
                              << "0" << false;
        QTest::newRow("-1") << "-1"
                            << "0" << false;
        // Text that is not a number, or empty text, is kept as typed and the box stays enabled.
        QTest::newRow("abc") << "abc"
                             << "abc" << true;
        QTest::newRow("999") << "999"
                             << "999" << true;
        QTest::newRow("empty") << ""
                               << "" << true;
    }

    void borderRule() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, enabled);
        // A new model for each page, so the table's result cannot leak into the image's.
        for (int page : {int(TablePage), int(ImagePage)}) {
            ObjectEditorModel model(nullptr);
            model.setText(page, F::Border, typed);
            QCOMPARE(model.text(page, F::Border), shown);
            QCOMPARE(model.isEnabled(page, F::Border), enabled);
        }
    }

    void labelToggles() {
        ObjectEditorModel model(nullptr);

        // The alignment label only switches the field's state; the width unit is left as it is.
        model.toggleLabel(TablePage, F::Alignment);
        QVERIFY(model.isEnabled(TablePage, F::Alignment));
        model.setText(TablePage, F::Alignment, QStringLiteral("右"));
        // Turning alignment off puts "左" back, and turning it on again keeps "左".
        model.toggleLabel(TablePage, F::Alignment);
        QVERIFY(!model.isEnabled(TablePage, F::Alignment));
        QCOMPARE(model.text(TablePage, F::Alignment), QStringLiteral("左"));
        model.toggleLabel(TablePage, F::Alignment);
        QVERIFY(model.isEnabled(TablePage, F::Alignment));
        QCOMPARE(model.text(TablePage, F::Alignment), QStringLiteral("左"));

        model.setText(TablePage, F::Border, QStringLiteral("8"));
        // Turning the border off resets it to "2" from the 8 typed, and turning it on keeps "2".
        model.toggleLabel(TablePage, F::Border);
        QVERIFY(!model.isEnabled(TablePage, F::Border));
        QCOMPARE(model.text(TablePage, F::Border), QStringLiteral("2"));
        model.toggleLabel(TablePage, F::Border);
        QVERIFY(model.isEnabled(TablePage, F::Border));
        QCOMPARE(model.text(TablePage, F::Border), QStringLiteral("2"));

        // The height label also sets the unit: on gives "%" with 100 and the percent list, off
        // gives "標準" with 2.
        model.toggleLabel(TablePage, F::Size);
        QVERIFY(model.isEnabled(TablePage, F::Size));
        QCOMPARE(model.text(TablePage, F::HeightUnit), QStringLiteral("%"));
        QCOMPARE(model.text(TablePage, F::Size), QStringLiteral("100"));
        QCOMPARE(model.list(TablePage, F::Size), Percents);
        model.toggleLabel(TablePage, F::Size);
        QVERIFY(!model.isEnabled(TablePage, F::Size));
        QCOMPARE(model.text(TablePage, F::HeightUnit), QStringLiteral("標準"));
        QCOMPARE(model.text(TablePage, F::Size), QStringLiteral("2"));

        // The width label runs the unit rule, alignment included.
        model.toggleLabel(RulePage, F::Width);
        QCOMPARE(model.text(RulePage, F::WidthUnit), QStringLiteral("%"));
        QVERIFY(model.isEnabled(RulePage, F::Width));
        QVERIFY(model.isEnabled(RulePage, F::Alignment));
        model.toggleLabel(RulePage, F::Width);
        QCOMPARE(model.text(RulePage, F::WidthUnit), QStringLiteral("標準"));
        QVERIFY(!model.isEnabled(RulePage, F::Alignment));

        // The rule's size has no unit: only its state changes.
        model.setText(RulePage, F::Size, QStringLiteral("7"));
        // Turning the rule's size off and on again keeps the typed 7.
        model.toggleLabel(RulePage, F::Size);
        QVERIFY(!model.isEnabled(RulePage, F::Size));
        QCOMPARE(model.text(RulePage, F::Size), QStringLiteral("7"));
        model.toggleLabel(RulePage, F::Size);
        QVERIFY(model.isEnabled(RulePage, F::Size));
    }

    void ruleAlignmentRebuildsItsList() {
        ObjectEditorModel model(nullptr);
        model.pick(RulePage, F::WidthUnit, QStringLiteral("%"));
        // On the rule page the alignment only takes its list entries: "x" becomes "左" and the list
        // is rebuilt with the three horizontal entries.
        model.setText(RulePage, F::Alignment, QStringLiteral("x"));
        QCOMPARE(model.text(RulePage, F::Alignment), QStringLiteral("左"));
        QCOMPARE(model.list(RulePage, F::Alignment), Horizontal);
        // Elsewhere any text is taken.
        model.pick(TablePage, F::WidthUnit, QStringLiteral("%"));
        model.setText(TablePage, F::Alignment, QStringLiteral("x"));
        QCOMPARE(model.text(TablePage, F::Alignment), QStringLiteral("x"));
    }

    void bareFileName_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        // Both '/' and '\\' count as folder separators.
        QTest::newRow("linux") << "/home/u/img/logo.gif"
                               << "logo.gif" << true;
        QTest::newRow("windows") << "C:\\web\\img\\logo.gif"
                                 << "logo.gif" << true;
        // A path with no folder part gives no name at all.
        QTest::newRow("no folder") << "logo.gif"
                                   << "" << false;
    }

    void bareFileName() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(bool, found);
        // The :: is needed because unqualified lookup inside this member would find the test slot
        // of the same name first.
        const std::optional<QString> bare = ::bareFileName(path);
        QCOMPARE(bare.has_value(), found);
        if (found)
            QCOMPARE(*bare, name);
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication, which is enough because the model has no
// widgets.
QTEST_GUILESS_MAIN(tst_ObjectEditorModel)
#include "tst_objecteditormodel.moc"
