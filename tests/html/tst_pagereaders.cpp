#include "highlight/tagmatch.h"
#include "html/htmltree.h"
#include "html/pagedocument.h"
#include "preview/previewsource.h"
#include "typingaids/typingrules.h"

#include <QAbstractTextDocumentLayout>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

// Every reader of a page answers as the page's element tree does: the open
// elements the typing aids close, the partner the tag marks show, the
// element the preview scrolls to.
class tst_PageReaders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readersAgreeWithTheTree_data();
    void readersAgreeWithTheTree();
    void tagMarksTakeTheTreesPartnerOnceTheTextRests();
};

namespace {

// The page with "|" taken out, and where it stood.
std::pair<QString, int> caretIn(const QString& marked) {
    const int caret = int(marked.indexOf(u'|'));
    return {QString(marked).remove(caret, 1), caret};
}

QString partnerText(const QString& text, const std::optional<TextRange>& partner) {
    return partner ? text.mid(partner->start, partner->end - partner->start) : QStringLiteral("-");
}

} // namespace

void tst_PageReaders::readersAgreeWithTheTree_data() {
    QTest::addColumn<QString>("page");
    // The elements open at the caret, outermost first.
    QTest::addColumn<QStringList>("open");
    // What "</" typed at the caret completes, "-" for nothing.
    QTest::addColumn<QString>("closing");
    // The partner of the tag the caret stands in, "-" for none.
    QTest::addColumn<QString>("partner");
    // The text of the start tag of the element the preview shows for the caret.
    QTest::addColumn<QString>("previewed");

    QTest::newRow("P closes P") << "<P>a<P>b|" << QStringList{"P"} << "P>"
                                << "-"
                                << "<P>";
    QTest::newRow("P at its start tag, end implied") << "<P|>a<P>b</P>" << QStringList{} << "-"
                                                     << "-"
                                                     << "<P>";
    QTest::newRow("second P with its end tag") << "<P>a<P|>b</P>" << QStringList{} << "-"
                                               << "</P>"
                                               << "<P>";
    QTest::newRow("LI closes LI") << "<UL><LI>a<LI>b|" << QStringList{"UL", "LI"} << "LI>"
                                  << "-"
                                  << "<LI>";
    QTest::newRow("DD closes DT") << "<DL><DT>t<DD>d|</DL>" << QStringList{"DL", "DD"} << "DD>"
                                  << "<DL>"
                                  << "<DL>";
    QTest::newRow("TD inside an implied TBODY")
        << "<TABLE><TR><TD>x|" << QStringList{"TABLE", "TR", "TD"} << "TD>"
        << "-"
        << "<TD>";
    QTest::newRow("OPTION closes OPTION")
        << "<select><option>a<option>b|</select>" << QStringList{"select", "option"} << "option>"
        << "<select>"
        << "<select>";
    QTest::newRow("a block ends the paragraph") << "<p>x<div>y|</div>" << QStringList{"div"} << "-"
                                                << "<div>"
                                                << "<div>";
    QTest::newRow("the parent's end tag closes what is inside")
        << "<div><p>x</div>|" << QStringList{} << "-"
        << "<div>"
        << "<p>";
    QTest::newRow("the parent's end tag has its start tag")
        << "<div><p>x</d|iv>" << QStringList{} << "-"
        << "<div>"
        << "<div>";
    QTest::newRow("foster-parented text inside a table")
        << "<table><tr><td>x</td></tr><b>y|</b></table>" << QStringList{"table", "b"} << "-"
        << "<b>"
        << "<b>";
    QTest::newRow("an unclosed element runs to the end")
        << "<div><span>a|" << QStringList{"div", "span"} << "span>"
        << "-"
        << "<span>";
    QTest::newRow("a tag in a comment is none")
        << "<div><!-- <p> -->|" << QStringList{"div"} << "div>"
        << "-"
        << "<div>";
    QTest::newRow("a tag in a script is none")
        << "<script>if (a<b) { x = '<p>'; }|" << QStringList{"script"} << "script>"
        << "-"
        << "<script>";
    QTest::newRow("a style sheet's contents")
        << "<style>p > b { color: red }|</style>" << QStringList{"style"} << "-"
        << "<style>"
        << "<style>";
    QTest::newRow("attributes across lines")
        << "<a\n href=\"x\"\n>t|</a>" << QStringList{"a"} << "-"
        << "<a\n href=\"x\"\n>"
        << "<a\n href=\"x\"\n>";
    QTest::newRow("Japanese and an emoji before the tags")
        << "日本😀<em>強|調</em>" << QStringList{"em"} << "-"
        << "-"
        << "<em>";
}

void tst_PageReaders::readersAgreeWithTheTree() {
    QFETCH(QString, page);
    QFETCH(QStringList, open);
    QFETCH(QString, closing);
    QFETCH(QString, partner);
    QFETCH(QString, previewed);
    const auto [text, caret] = caretIn(page);

    QTextDocument document;
    document.documentLayout();
    PageDocument* pageDocument = PageDocument::of(&document);
    document.setPlainText(text);
    const HtmlTree& tree = pageDocument->tree();
    QVERIFY(tree.isValid());

    QCOMPARE(openElements(text, tree, caret), open);

    const QString typed = text.left(caret) + QStringLiteral("</") + text.mid(caret);
    QCOMPARE(endTagNameToInsert(typed, caret + 2).value_or(QStringLiteral("-")), closing);

    DocumentTagMatcher matcher(&document, nullptr);
    const std::optional<TagMatch> match = matcher.match(caret);
    QCOMPARE(partnerText(text, match ? match->partner : std::nullopt), partner);

    const SourceMap map(text, tree);
    const int start = map.elementAt(caret);
    QVERIFY(start >= 0);
    QCOMPARE(text.mid(start, text.indexOf(u'>', start) + 1 - start), previewed);
}

// Right after a key the marks pair tags of one name from the lines around
// the caret; once the text rests, the tree decides: a P closed by its
// parent's end tag has no partner, however a stray "</p>" follows.
void tst_PageReaders::tagMarksTakeTheTreesPartnerOnceTheTextRests() {
    const QString text = QStringLiteral("<div><p>x</div></p>");
    QTextDocument document;
    document.documentLayout();
    PageDocument* page = PageDocument::of(&document);
    document.setPlainText(text);
    DocumentTagMatcher matcher(&document, nullptr);
    QVERIFY(!page->isTreeCurrent());
    QCOMPARE(partnerText(text, matcher.match(6)->partner), QStringLiteral("</p>"));
    QSignalSpy revised(page, &PageDocument::revised);
    QVERIFY(revised.wait(1000));
    page->tree();
    QCOMPARE(partnerText(text, matcher.match(6)->partner), QStringLiteral("-"));
}

QTEST_MAIN(tst_PageReaders)
#include "tst_pagereaders.moc"
