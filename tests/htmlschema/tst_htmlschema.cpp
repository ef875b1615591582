/*
 * Checks the HTML vocabulary lookups by calling them directly, with no state shared between the
 * test functions. Void elements are recognised in any letter case. Element and attribute lists
 * come back sorted and with no name twice, and an unknown element falls back to the global
 * attributes. The character reference table is checked for its size and byte order, and a few of
 * its entries for their characters.
 */
#include "htmlschema/htmlschema.h"

#include <QTest>

#include <algorithm>

// The vocabulary table: lookups in any case, per-element values before the
// general ones, and the generated reference table read back whole.
class tst_HtmlSchema : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void voidElementsInAnyCase_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isVoid");
        // Mixed-case rows such as "Hr" and "BR" must match. The older names "basefont", "isindex",
        // "keygen" and "frame" count as void too.
        for (const char* name : {"BR", "img", "Hr", "META", "link", "INPUT", "area", "base", "col",
                                 "embed", "param", "source", "track", "wbr", "basefont", "frame",
                                 "isindex", "keygen"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        // "brx" and "colgroup" begin with void names, so a prefix match would fail these rows. The
        // empty name and "nosuch" must also answer false.
        for (const char* name : {"P", "table", "script", "colgroup", "b", "nosuch", "", "brx"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }
    void voidElementsInAnyCase() {
        QFETCH(QString, name);
        QFETCH(bool, isVoid);
        QCOMPARE(HtmlSchema::isVoidElement(name), isVoid);
    }

    void elementsAndAttributes() {
        const QList<QString>& names = HtmlSchema::elementNames();
        // The full element list must be in ascending QString order.
        QVERIFY(std::is_sorted(names.begin(), names.end()));
        for (const char* name : {"a", "acronym", "font", "center", "section", "ruby", "rt", "main"})
            QVERIFY2(HtmlSchema::isElement(QString::fromLatin1(name)), name);
        // An upper-case name is accepted while a cut-short "tabl" is not, so the whole name must
        // match, in any case.
        QVERIFY(HtmlSchema::isElement(u"TABLE"));
        QVERIFY(!HtmlSchema::isElement(u"tabl"));

        // The list for IMG holds its own names and global ones such as "class" and "onclick",
        // merged into one list.
        const QList<QString> img = HtmlSchema::attributesOf(u"IMG");
        for (const char* name : {"src", "alt", "width", "align", "class", "id", "onclick", "lang"})
            QVERIFY2(img.contains(QString::fromLatin1(name)), name);
        QVERIFY(std::is_sorted(img.begin(), img.end()));
        // adjacent_find on a sorted list finds any name given twice. It must reach the end, so a
        // name that is both IMG's own and global appears once.
        QCOMPARE(std::adjacent_find(img.begin(), img.end()), img.end());
        // ownAttributes must not lend p an attribute that belongs to other elements.
        QVERIFY(!HtmlSchema::ownAttributes(u"p").contains("href"));
        // An unknown element still gets the global attributes, sorted. The lambda sorts a copy of
        // globalAttributes to build the expected list.
        QCOMPARE(HtmlSchema::attributesOf(u"nosuch"), [] {
            QList<QString> global = HtmlSchema::globalAttributes();
            std::sort(global.begin(), global.end());
            return global;
        }());
    }

    void knownValues_data() {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("values");
        // Upper-case element and attribute names match. The values come back in their stored
        // order, joined here with single spaces.
        QTest::newRow("align of p") << "P" << "ALIGN" << "left center right justify char";
        QTest::newRow("align of img") << "img" << "align" << "top middle bottom left right";
        QTest::newRow("valign") << "td" << "valign" << "top middle bottom baseline";
        QTest::newRow("method") << "form" << "method" << "get post dialog";
        QTest::newRow("target") << "a" << "target" << "_blank _self _parent _top";
        QTest::newRow("shape") << "area" << "shape" << "rect circle poly default";
        QTest::newRow("dir") << "bdo" << "dir" << "ltr rtl auto";
        QTest::newRow("type of button") << "button" << "type" << "submit reset button";
        // An attribute with free text, or with no value list for this element (type of a), yields
        // an empty list, which joins to "".
        QTest::newRow("free text") << "a" << "href" << "";
        QTest::newRow("type of a") << "a" << "type" << "";
    }
    void knownValues() {
        QFETCH(QString, element);
        QFETCH(QString, attribute);
        QFETCH(QString, values);
        QCOMPARE(HtmlSchema::attributeValues(element, attribute).join(u' '), values);
        // This check does not depend on the row, so it runs once per row.
        QVERIFY(HtmlSchema::attributeValues(u"input", u"type").contains("checkbox"));
    }

    void characterReferences() {
        const auto table = HtmlSchema::characterReferences();
        QCOMPARE(int(table.size()), 2125); // the HTML5 list, each name once with its ";"
        // The table is ordered by qstrcmp, which compares the raw bytes, so "Aopf" sorts before
        // "amp".
        QVERIFY(std::is_sorted(table.begin(), table.end(), [](const auto& a, const auto& b) {
            return qstrcmp(a.name, b.name) < 0;
        }));
        // The result of find_if is dereferenced as it stands, so every name asked for below must
        // be in the table.
        const auto find = [&](const char* name) {
            return *std::find_if(table.begin(), table.end(),
                                 [&](const auto& r) { return qstrcmp(r.name, name) == 0; });
        };
        QCOMPARE(find("amp").characters(), QStringLiteral("&"));
        // alsoWithoutSemicolon marks names that also count when the ";" is left off: "amp" does,
        // "hellip" does not.
        QVERIFY(find("amp").alsoWithoutSemicolon);
        QCOMPARE(find("hellip").characters(), QStringLiteral("…"));
        QVERIFY(!find("hellip").alsoWithoutSemicolon);
        QCOMPARE(find("nbsp").characters(), QString(QChar(0xA0)));
        QCOMPARE(find("Copf").characters(), QString::fromUcs4(U"\U00002102"));
        // characters() returns UTF-16, so a code point outside the BMP comes back as a surrogate
        // pair. "NotEqualTilde" stands for two code points.
        QCOMPARE(find("Aopf").characters(), QString::fromUcs4(U"\U0001D538")); // outside the BMP
        QCOMPARE(find("NotEqualTilde").characters(), QString::fromUcs4(U"\u2242\u0338")); // two
    }
};

QTEST_GUILESS_MAIN(tst_HtmlSchema)
#include "tst_htmlschema.moc"
