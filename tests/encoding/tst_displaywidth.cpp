/*
 * Checks the column-width helpers: DisplayWidth counts the columns a text takes, TruncateToWidth
 * cuts a text to a column limit and marks the cut with three dots, and FileNameCaption keeps the
 * name after the last folder separator and shortens it. Each _data method fills rows, and its
 * partner compares one call per row; truncate also checks the result never exceeds its limit.
 */
#include "encoding/displaywidth.h"

#include <QTest>

Q_DECLARE_METATYPE(TextEnd)

class tst_DisplayWidth : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void width_data();
    void width();
    void truncate_data();
    void truncate();
    void caption_data();
    void caption();
};

void tst_DisplayWidth::width_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");

    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("ascii") << QStringLiteral("index.html") << 10;
    // Seven wide characters at two columns each make 14.
    QTest::newRow("kanji and kana") << QStringLiteral("日本語のページ") << 14;
    // Half-width katakana, sound marks included, count one column each.
    QTest::newRow("half-width katakana") << QStringLiteral("ｶﾀｶﾅﾞﾟ｡") << 7;
    // Controls below 16 count two columns each, so four of them make 8.
    QTest::newRow("controls below 16") << QStringLiteral("\t\r\n\x0f") << 8;
    QTest::newRow("control 16 and DEL") << QStringLiteral("\x10\x7f") << 2;
    QTest::newRow("NEC and IBM characters") << QStringLiteral("①㈱№髙﨑") << 10;
    QTest::newRow("wave dash family") << QStringLiteral("〜～—−") << 8;
    // Characters with no CP932 form are narrow here, one column each.
    QTest::newRow("no CP932 form, narrow") << QStringLiteral("é€\u00a0") << 3;
    QTest::newRow("no CP932 form, wide") << QStringLiteral("한국") << 4;
    // The surrogate pair counts as one wide character: 1 + 2 + 1 = 4.
    QTest::newRow("pair is one wide character") << QStringLiteral("a😀b") << 4;
    QTest::newRow("lone surrogate") << QString(QChar(0xDC85)) << 1;
}

void tst_DisplayWidth::width() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QCOMPARE(DisplayWidth(text), width);
}

void tst_DisplayWidth::truncate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<TextEnd>("end");
    QTest::addColumn<QString>("result");

    const TextEnd whole = TextEnd::Whole;
    const TextEnd cutShort = TextEnd::CutShort;
    const QString eight = QStringLiteral("日本語のページです");
    // Two characters and the three dots fill the limit of 5.
    QTest::newRow("cut to limit") << QStringLiteral("abcdefghij") << 5 << whole
                                  << QStringLiteral("ab...");
    QTest::newRow("fits exactly") << QStringLiteral("abcdefghij") << 10 << whole
                                  << QStringLiteral("abcdefghij");
    QTest::newRow("one column too wide")
        << QStringLiteral("abcdef") << 5 << whole << QStringLiteral("ab...");
    // "日本" takes 4 columns and the dots 3; a third wide character would make 9, over the limit of
    // 8.
    QTest::newRow("double-byte, 7 columns")
        << eight.left(8) << 8 << whole << QStringLiteral("日本...");
    // Adding "あ" after "abc" would make 5 columns, and the dots would then reach 8, over 7.
    QTest::newRow("double-byte where dots begin")
        << QStringLiteral("abcあいう") << 7 << whole << QStringLiteral("abc...");
    // "abあ" takes 4 columns, so the dots bring it to exactly 7.
    QTest::newRow("double-byte before dots")
        << QStringLiteral("abあいう") << 7 << whole << QStringLiteral("abあ...");
    // Below 3 there is no room for the dots, so the text is cut bare.
    QTest::newRow("limit below 3 cuts bare")
        << QStringLiteral("abcd") << 2 << whole << QStringLiteral("ab");
    QTest::newRow("limit 0") << QStringLiteral("abcd") << 0 << whole << QString();
    // A wide character needs 2 columns, more than the limit of 1, so nothing is left.
    QTest::newRow("double-byte over limit 1") << QStringLiteral("あ") << 1 << whole << QString();
    QTest::newRow("double-byte over limit 2")
        << QStringLiteral("aあ") << 2 << whole << QStringLiteral("a");
    // One emoji (2 columns) and the dots (3) make 5; the pair is never split.
    QTest::newRow("pair stays whole")
        << QStringLiteral("😀😀😀😀") << 5 << whole << QStringLiteral("😀...");
    QTest::newRow("half-width katakana count 1")
        << QStringLiteral("ｱｲｳｴｵｶｷｸｹｺ") << 8 << whole << QStringLiteral("ｱｲｳｴｵ...");
    // A "*" may stand in a file name; it is no mark.
    QTest::newRow("star is a character")
        << QStringLiteral("ab*cd") << 50 << whole << QStringLiteral("ab*cd");
    QTest::newRow("star at limit 3")
        << QStringLiteral("ab*") << 3 << whole << QStringLiteral("ab*");
    // A text cut short by the caller.
    QTest::newRow("cut short, fits")
        << QStringLiteral("ab") << 50 << cutShort << QStringLiteral("ab...");
    QTest::newRow("cut short, dots take the end")
        << QStringLiteral("ab") << 3 << cutShort << QStringLiteral("...");
    // "abc" and the dots make 6 columns; all of "abcd" would need 7.
    QTest::newRow("cut short, one column short")
        << QStringLiteral("abcd") << 6 << cutShort << QStringLiteral("abc...");
    // "aあ" and the dots would need 6 columns, one over 5, so only "a" stays.
    QTest::newRow("cut short, double-byte where dots begin")
        << QStringLiteral("aあい") << 5 << cutShort << QStringLiteral("a...");
    QTest::newRow("cut short, limit below 3")
        << QStringLiteral("abc") << 2 << cutShort << QStringLiteral("ab");
}

void tst_DisplayWidth::truncate() {
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(TextEnd, end);
    QFETCH(QString, result);
    const QString truncated = TruncateToWidth(text, limit, end);
    QCOMPARE(truncated, result);
    // Every result must stay within the limit, whatever the row.
    QVERIFY(DisplayWidth(truncated) <= limit);
}

void tst_DisplayWidth::caption_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("caption");

    // Sixty-three letters and ".htm" make 67 columns.
    const QString longName = QString(63, u'n') + QStringLiteral(".htm"); // 67 columns
    QTest::newRow("windows path") << QStringLiteral("C:\\web\\index.html")
                                  << QStringLiteral("index.html");
    QTest::newRow("linux path") << QStringLiteral("/home/aki/web/index.html")
                                << QStringLiteral("index.html");
    QTest::newRow("no folder") << QStringLiteral("無題.html") << QStringLiteral("無題.html");
    QTest::newRow("star in the name")
        << QStringLiteral("/home/aki/a*b.html") << QStringLiteral("a*b.html");
    // The name starts after the last separator of either kind.
    QTest::newRow("both separators")
        << QStringLiteral("/srv/a\\b.html") << QStringLiteral("b.html");
    // The 67-column name is over 50, so 47 characters and the dots make 50.
    QTest::newRow("67 columns") << QStringLiteral("/home/aki/") + longName
                                << longName.left(47) + QStringLiteral("...");
    // Twenty-five wide characters make exactly 50 columns and stay whole.
    QTest::newRow("50 double-byte columns")
        << QStringLiteral("C:\\") + QString(25, u'語') << QString(25, u'語');
}

void tst_DisplayWidth::caption() {
    QFETCH(QString, path);
    QFETCH(QString, caption);
    QCOMPARE(FileNameCaption(path), caption);
}

QTEST_GUILESS_MAIN(tst_DisplayWidth)
#include "tst_displaywidth.moc"
