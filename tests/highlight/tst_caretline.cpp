/*
 * Checks three helpers behind going to a line and showing the caret position: parsing a typed line
 * number against a page length, finding the position where a numbered line starts in a
 * QTextDocument, and rendering a cursor's line and column as text. Each test is data-driven, with
 * one row per case, and compares the helper's result with the row's expected value.
 */
#include "highlight/caretline.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

// QTextDocument needs a QGuiApplication (offscreen): hence QTEST_MAIN.
class tst_CaretLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseLineNumber_data();
    void parseLineNumber();
    void lineStart_data();
    void lineStart();
    void lineAndColumn_data();
    void lineAndColumn();
};

void tst_CaretLine::parseLineNumber_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("line"); // 0: refused
    // The page has 20 lines.
    QTest::newRow("first") << "1" << 1;
    QTest::newRow("middle") << "12" << 12;
    QTest::newRow("last") << "20" << 20;
    // Numbers past the end clamp to the last line instead of being refused, even one far too large
    // to fit in an int.
    QTest::newRow("past the end: last line") << "21" << 20;
    QTest::newRow("far past the end") << "99999999999999999999" << 20;
    QTest::newRow("spaces around") << "  7 " << 7;
    // Full-width digits and ideographic spaces are taken like their ASCII forms.
    QTest::newRow("full-width digits and space") << "　１２　" << 12;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("zero refused") << "0" << 0;
    QTest::newRow("negative refused") << "-3" << 0;
    QTest::newRow("empty refused") << "" << 0;
    QTest::newRow("blank refused") << "   " << 0;
    QTest::newRow("letters refused") << "abc" << 0;
    QTest::newRow("number and text refused") << "12a" << 0;
    QTest::newRow("decimal refused") << "1.5" << 0;
    QTest::newRow("space inside refused") << "1 2" << 0;
    // Digits of other scripts are refused, so only ASCII and full-width digits count as a number.
    QTest::newRow("other scripts' digits refused") << "٣" << 0;
}

void tst_CaretLine::parseLineNumber() {
    QFETCH(QString, typed);
    QFETCH(int, line);
    // parseLineNumber returns an optional, and value_or(0) turns a refusal into 0 to match the
    // table's 0 rows. The leading :: reaches the free function, which this slot of the same name
    // hides.
    QCOMPARE(::parseLineNumber(typed, 20).value_or(0), line);
}

void tst_CaretLine::lineStart_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("position");
    // "ab\n\nこんにちは\nx": lines start at 0, 3, 4 and 10.
    QTest::newRow("first") << 1 << 0;
    // The empty line still has its own start: 3, just after the first newline.
    QTest::newRow("empty line") << 2 << 3;
    QTest::newRow("Japanese line") << 3 << 4;
    QTest::newRow("last") << 4 << 10;
    // A line past the last one gives the start of the last line, 10, not the end of the text.
    QTest::newRow("past the end") << 9 << 10;
}

void tst_CaretLine::lineStart() {
    QFETCH(int, line);
    QFETCH(int, position);
    QTextDocument document(QStringLiteral("ab\n\nこんにちは\nx"));
    QCOMPARE(lineStartPosition(document, line), position);
}

void tst_CaretLine::lineAndColumn_data() {
    QTest::addColumn<QString>("page"); // "|" marks the caret
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << "|<p>"
                           << "1 行 : 1 桁";
    QTest::newRow("end of first line") << "<p>|\nx"
                                       << "1 行 : 4 桁";
    QTest::newRow("second line") << "a\nbc|d"
                                 << "2 行 : 3 桁";
    QTest::newRow("Japanese counts one each") << "<p>日本語|"
                                              << "1 行 : 7 桁";
    // The emoji is two UTF-16 units, so the caret is at index 3. The column is still 3, two
    // characters before it plus one, so columns count code points rather than units.
    QTest::newRow("after a surrogate pair") << "a😀|b"
                                            << "1 行 : 3 桁";
    QTest::newRow("after two pairs") << "x\n𠮷😀|"
                                     << "2 行 : 3 桁";
    QTest::newRow("twelfth line") << "\n\n\n\n\n\n\n\n\n\n\nabcd|"
                                  << "12 行 : 5 桁";
}

void tst_CaretLine::lineAndColumn() {
    QFETCH(QString, page);
    QFETCH(QString, text);
    // The marker's index becomes the cursor position once the marker is removed, because every
    // character before it stays where it was.
    const int caret = int(page.indexOf(u'|'));
    QTextDocument document(QString(page).remove(caret, 1));
    QTextCursor cursor(&document);
    cursor.setPosition(caret);
    // caretLineColumn's result is checked only through the text that lineColumnText makes of it.
    QCOMPARE(lineColumnText(caretLineColumn(cursor)), text);
}

QTEST_MAIN(tst_CaretLine)
#include "tst_caretline.moc"
