/*
 * Checks the conversion between characters and numeric character references in a page's text, in
 * both directions, for a given text encoding. toCharacterReferences turns characters into
 * hexadecimal references, either only those the encoding cannot hold or every non-ASCII one. It
 * leaves attribute values and comments as they are. fromCharacterReferences turns numeric and
 * named references back into characters the encoding can hold, and leaves anything else as
 * written. Both take a range of the page, and escapeMarkupCharacters escapes markup characters in
 * program code.
 */
#include "japanesetext/charreferences.h"

#include <QTest>

Q_DECLARE_METATYPE(TextEncoding)
Q_DECLARE_METATYPE(ReferenceChoice)

class tst_CharReferences : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toReferences_data();
    void toReferences();
    void fromReferences_data();
    void fromReferences();
    void roundTrip();
    void escapeMarkup();
};

void tst_CharReferences::toReferences_data() {
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<ReferenceChoice>("choice");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expected");
    // Only the emoji in the text becomes a reference: the one in the TITLE value and the one in
    // the comment stay raw, and 顔 and ① stay because CP932 holds them.
    const QString page = u"<P TITLE=\"😀\">顔😀と①<!-- 😀 --></P>"_qs;
    QTest::newRow("Shift_JIS: emoji only")
        << TextEncoding::Cp932 << ReferenceChoice::Unencodable << page
        << u"<P TITLE=\"😀\">顔&#x1F600;と①<!-- 😀 --></P>"_qs;
    // 𠮷 lies outside JIS X 0208 and CP932's extensions.
    QTest::newRow("EUC-JP") << TextEncoding::EucJp << ReferenceChoice::Unencodable
                            << u"𠮷野家の①"_qs << u"&#x20BB7;野家の①"_qs;
    QTest::newRow("UTF-8: nothing")
        << TextEncoding::Utf8 << ReferenceChoice::Unencodable << page << page;
    QTest::newRow("UTF-8: every non-ASCII")
        << TextEncoding::Utf8 << ReferenceChoice::NonAscii << u"<B>aé漢😀</B>"_qs
        << u"<B>a&#xE9;&#x6F22;&#x1F600;</B>"_qs;
    // A character made by rawByteCharacter is left alone even when every non-ASCII character is
    // asked for.
    QTest::newRow("raw byte stays") << TextEncoding::Cp932 << ReferenceChoice::NonAscii
                                    << (QStringLiteral("a") + rawByteCharacter(0x81))
                                    << (QStringLiteral("a") + rawByteCharacter(0x81));
}

void tst_CharReferences::toReferences() {
    QFETCH(TextEncoding, encoding);
    QFETCH(ReferenceChoice, choice);
    QFETCH(QString, page);
    QFETCH(QString, expected);
    QCOMPARE(toCharacterReferences(page, 0, int(page.size()), encoding, choice), expected);
}

void tst_CharReferences::fromReferences_data() {
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expected");
    // Decimal, hexadecimal and named references become characters. The references for &, <, > and
    // the double quote stay, in named and numeric form alike, so the text's markup meaning does
    // not change.
    QTest::newRow("UTF-8")
        << TextEncoding::Utf8
        << u"&#x6F22;&#23383;&copy;&nbsp;&#x1f600;&amp;&lt;&gt;&quot;&#60;&#x26;"_qs
        << u"漢字©\u00A0😀&amp;&lt;&gt;&quot;&#60;&#x26;"_qs;
    // 漢 and ① convert, while the emoji and © stay as references because Shift_JIS cannot hold
    // them.
    QTest::newRow("Shift_JIS keeps what it cannot hold")
        << TextEncoding::Cp932 << u"&#x6F22;&#x1F600;&copy;&#x2460;"_qs << u"漢&#x1F600;&copy;①"_qs;
    QTest::newRow("markup untouched")
        << TextEncoding::Utf8 << u"<A HREF=\"?a=1&#x41;\">&#x41;</A><!-- &#x41; -->"_qs
        << u"<A HREF=\"?a=1&#x41;\">A</A><!-- &#x41; -->"_qs;
    // References that name no character (zero, a lone surrogate, a value past 0x10FFFF, an
    // overflowing number or an unknown name) are kept as written, and so is &#1;.
    QTest::newRow("no character") << TextEncoding::Utf8
                                  << u"&#0;&#xD800;&#x110000;&#99999999999;&unknown;&#1;"_qs
                                  << u"&#0;&#xD800;&#x110000;&#99999999999;&unknown;&#1;"_qs;
}

void tst_CharReferences::fromReferences() {
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, page);
    QFETCH(QString, expected);
    QCOMPARE(fromCharacterReferences(page, 0, int(page.size()), encoding), expected);
}

// A part that cuts a reference leaves it alone; converting there and back
// gives the page again.
void tst_CharReferences::roundTrip() {
    const QString page = u"<P>顔😀&#x41;</P>"_qs;
    // The first 8 UTF-16 units are "<P>", 顔 (1), 😀 (2) and "&#", so the range ends inside the
    // reference and nothing there changes.
    QCOMPARE(fromCharacterReferences(page, 0, 8, TextEncoding::Utf8), page.first(8));
    const QString there = toCharacterReferences(page, 0, int(page.size()), TextEncoding::Utf8,
                                                ReferenceChoice::NonAscii);
    // The existing &#x41; stays, since A is ASCII; the way back then converts all three
    // references.
    QCOMPARE(there, u"<P>&#x9854;&#x1F600;&#x41;</P>"_qs);
    QCOMPARE(fromCharacterReferences(there, 0, int(there.size()), TextEncoding::Utf8),
             u"<P>顔😀A</P>"_qs);
}

void tst_CharReferences::escapeMarkup() {
    // Every &, < and > is escaped, the & of an existing &amp; included, so the code reads back
    // literally; quotes are left alone.
    QCOMPARE(escapeMarkupCharacters(u"if (a < b && c > d) { x = \"&amp;\"; }"_qs),
             u"if (a &lt; b &amp;&amp; c &gt; d) { x = \"&amp;amp;\"; }"_qs);
}

QTEST_GUILESS_MAIN(tst_CharReferences)
#include "tst_charreferences.moc"
