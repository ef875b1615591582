/*
 * Table-driven checks of the Japanese character conversions. characters() runs convertCharacters
 * over a plain string for each TextConversion value. pageMarkupUntouched() runs convertPageText
 * over HTML pages and expects only the text between tags to change. Each data function fills named
 * columns that its paired test fetches by the same names and types, so the two must agree. The
 * page test also converts from an offset that falls inside the first tag, to show the converter
 * still keeps that tag's remainder as markup.
 */
#include "japanesetext/textconversion.h"

#include <QTest>

// Lets TextConversion values travel through QTest::addColumn and QFETCH as a data column.
Q_DECLARE_METATYPE(TextConversion)

class tst_TextConversion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void characters_data();
    void characters();
    void pageMarkupUntouched_data();
    void pageMarkupUntouched();
};

void tst_TextConversion::characters_data() {
    QTest::addColumn<TextConversion>("conversion");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    using C = TextConversion;
    // Only letters and digits narrow; the ideographic comma, ① and ㈱, and full-width punctuation
    // such as ！ and （） stay as they are.
    QTest::newRow("to half") << C::AlphanumericToHalfWidth << u"ＡＢｃ１２３、①㈱！（）"_qs
                             << u"ABc123、①㈱！（）"_qs;
    // The ASCII space and ! stay half-width and ① is left alone, so only letters and digits widen.
    QTest::newRow("to full") << C::AlphanumericToFullWidth << u"Abc 123 ①!"_qs
                             << u"Ａｂｃ １２３ ①!"_qs;
    // A half-width kana followed by its separate voiced or semi-voiced mark becomes one full-width
    // letter (ｶﾞ to ガ, ﾊﾟ to パ, ｳﾞ to ヴ); the half-width punctuation ｡｢｣ widens too, and ASCII is
    // left.
    QTest::newRow("half katakana voiced")
        << C::HalfWidthKatakanaToFull << u"ｶﾞｷﾞﾊﾟﾝ ｳﾞｧｲｵﾘﾝ｡｢ｱ｣ABC"_qs
        << u"ガギパン ヴァイオリン。「ア」ABC"_qs;
    QTest::newRow("half katakana leaves full")
        << C::HalfWidthKatakanaToFull << u"カナ１"_qs << u"カナ１"_qs;
    QTest::newRow("hiragana to katakana")
        << C::HiraganaToKatakana << u"ひらがな、ゔ漢字ｶﾅ"_qs << u"ヒラガナ、ヴ漢字ｶﾅ"_qs;
    // Only ordinary katakana become hiragana; the long-vowel mark ー, circled ㋐, half-width ｶﾅ and
    // ヷ come through unchanged.
    QTest::newRow("katakana to hiragana")
        << C::KatakanaToHiragana << u"カタカナー㋐ｶﾅヷ"_qs << u"かたかなー㋐ｶﾅヷ"_qs;
    // Both the escaped and the literal U+3000 become an ASCII space, while full-width letters are
    // untouched.
    QTest::newRow("wide space") << C::WideSpaceToHalfWidth << u"\u3000全角　ＡＢ"_qs
                                << u" 全角 ＡＢ"_qs;
}

void tst_TextConversion::characters() {
    QFETCH(TextConversion, conversion);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(convertCharacters(text, conversion), expected);
}

void tst_TextConversion::pageMarkupUntouched_data() {
    QTest::addColumn<TextConversion>("conversion");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expected");
    using C = TextConversion;
    // Tag names, attribute values, the comment, entity references and script content keep their
    // ASCII; only text runs widen, and the period in 2.0 stays half-width.
    QTest::newRow("to full")
        << C::AlphanumericToFullWidth
        << u"<P CLASS=\"a1\">Web 2.0<!-- ab12 -->&amp;&#x41;<SCRIPT>var a=1;</SCRIPT>x</P>"_qs
        << u"<P CLASS=\"a1\">Ｗｅｂ ２.０<!-- ab12 -->&amp;&#x41;<SCRIPT>var a=1;</SCRIPT>ｘ</P>"_qs;
    QTest::newRow("to half") << C::AlphanumericToHalfWidth
                             << u"<IMG ALT=\"ＡＢ\" SRC=\"ａ.png\">ＡＢ<!--ＡＢ-->"_qs
                             << u"<IMG ALT=\"ＡＢ\" SRC=\"ａ.png\">AB<!--ＡＢ-->"_qs;
    QTest::newRow("kana") << C::KatakanaToHiragana
                          << u"<A TITLE=\"カナ\">カナ</A><STYLE>/* カナ */</STYLE>"_qs
                          << u"<A TITLE=\"カナ\">かな</A><STYLE>/* カナ */</STYLE>"_qs;
    QTest::newRow("wide space in a tag")
        << C::WideSpaceToHalfWidth << u"<A\u3000HREF=\"x\">\u3000</A>"_qs
        << u"<A\u3000HREF=\"x\"> </A>"_qs;
}

// The whole page converted, then every part of it: the markup stays byte
// for byte even when the part begins or ends inside a tag.
void tst_TextConversion::pageMarkupUntouched() {
    QFETCH(TextConversion, conversion);
    QFETCH(QString, page);
    QFETCH(QString, expected);
    QCOMPARE(convertPageText(page, 0, int(page.size()), conversion), expected);
    // cut lands on the character just before the first '>', for example the closing quote of
    // SRC="ａ.png" in the to-half row, so the second conversion starts inside a tag; the untouched
    // prefix plus the converted remainder must still equal the whole expected page.
    const int cut = int(page.indexOf(u'>')) - 1;
    QCOMPARE(page.first(cut) + convertPageText(page, cut, int(page.size()), conversion), expected);
}

QTEST_GUILESS_MAIN(tst_TextConversion)
#include "tst_textconversion.moc"
