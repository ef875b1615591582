/*
 * Checks the count of characters a reader sees in a page's source, for the whole text or a
 * selection, and the label and tooltip texts built from the counts. Markup does not count: tags
 * (even with > in a quoted value or spread over lines), comments, DOCTYPE, and script and style
 * contents. Each reference counts as one character and so does a surrogate pair. Spaces count,
 * line breaks do not.
 */
#include "japanesetext/readercount.h"

#include <QTest>

class tst_ReaderCount : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void count_data();
    void count();
    void selection_data();
    void selection();
    void labelTexts();
    void toolTipBytes();
};

void tst_ReaderCount::count_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << u"日本語の本文"_qs << 6;
    QTest::newRow("tags") << u"<P CLASS=\"a\">本文</P>"_qs << 2;
    QTest::newRow("tag with > in value") << u"<A TITLE=\"a>b\">リンク</A>"_qs << 3;
    QTest::newRow("comment") << u"前<!-- 見えない <B>文 -->後"_qs << 2;
    QTest::newRow("script and style")
        << u"<SCRIPT>if (a < b) alert(\"x\");</SCRIPT>本<STYLE>p { color: red }</STYLE>文"_qs << 2;
    QTest::newRow("doctype") << u"<!DOCTYPE html>\n<html>文</html>"_qs << 1;
    QTest::newRow("references") << u"&amp;&#x1F600;&#12354;&copy;"_qs << 4;
    // An & that does not begin a complete reference counts as itself: 4 + 1 space + 3 = 8.
    QTest::newRow("not a reference") << u"AT&T a&b"_qs << 8;
    QTest::newRow("surrogate pair") << u"😀𠮷野家"_qs << 4;
    QTest::newRow("line ends") << u"一行目\n二行目\r\n"_qs << 6;
    QTest::newRow("spaces count") << u"a b\u3000c"_qs << 5;
    // A < followed by a space does not open a tag, so all five characters count.
    QTest::newRow("lone <") << u"1 < 2"_qs << 5;
    QTest::newRow("multi-line tag") << u"<IMG\nSRC=\"a.png\"\nALT=\"絵\">後"_qs << 1;
    QTest::newRow("empty") << QString() << 0;
}

void tst_ReaderCount::count() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(readerCharacterCount(text), expected);
}

void tst_ReaderCount::selection_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("expected");
    // The page reads 本文, one reference and です, five characters in all. 本 sits at 3, the reference
    // spans 5 to 9, and the comment starts at 17.
    const QString page = u"<P>本文&amp;です</P>\n<!-- 注 -->"_qs;
    QTest::newRow("text only") << page << 3 << 5 << 2;
    QTest::newRow("across a tag") << page << 0 << 5 << 2;
    QTest::newRow("reference whole") << page << 5 << 10 << 1;
    // A selection holding only the start of a reference counts it once. One starting inside it,
    // such as 6 to 10, counts nothing.
    QTest::newRow("reference begun") << page << 5 << 7 << 1;
    QTest::newRow("inside a reference") << page << 6 << 10 << 0;
    // "P>本" alone would read as text; the page says the "P>" is markup.
    QTest::newRow("inside a tag") << page << 1 << 4 << 1;
    QTest::newRow("inside a comment") << page << 20 << 24 << 0;
    QTest::newRow("everything") << page << 0 << int(page.size()) << 5;
    // Selecting just the second half of a surrogate pair still counts one character.
    QTest::newRow("half a pair") << u"😀"_qs << 1 << 2 << 1;
}

void tst_ReaderCount::selection() {
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, expected);
    QCOMPARE(readerCharacterCount(text, from, to), expected);
}

void tst_ReaderCount::labelTexts() {
    // Counts are grouped with commas by thousands.
    QCOMPARE(characterCountText(1234), u"本文 1,234 字"_qs);
    QCOMPARE(characterCountText(1234, 56), u"選択 56 字 / 本文 1,234 字"_qs);
    // Once a selection count is given, even 0, the selection part is shown.
    QCOMPARE(characterCountText(0, 0), u"選択 0 字 / 本文 0 字"_qs);
}

void tst_ReaderCount::toolTipBytes() {
    // Two lines; Shift_JIS: 2 bytes per kanji, CR LF per line end, the
    // final line end added on save.
    TextFormat sjis;
    QCOMPARE(characterCountToolTip(u"日本\nab"_qs, sjis), u"2 行 / 10 バイト (Shift_JIS)"_qs);
    TextFormat utf8;
    utf8.encoding = TextEncoding::Utf8;
    utf8.lineEnd = LineEnd::Lf;
    // In UTF-8 each kanji takes 3 bytes and LF is one byte: 6 + 1 + 2 + 1 = 10.
    QCOMPARE(characterCountToolTip(u"日本\nab"_qs, utf8), u"2 行 / 10 バイト (UTF-8)"_qs);
    // A character Shift_JIS cannot hold is named in the tooltip.
    QVERIFY(characterCountToolTip(u"😀"_qs, sjis).contains(u"😀"));
}

QTEST_GUILESS_MAIN(tst_ReaderCount)
#include "tst_readercount.moc"
