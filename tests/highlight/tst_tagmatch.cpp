#include "html/pagedocument.h"
#include "highlight/tagmatch.h"

#include <QAbstractTextDocumentLayout>
#include <QtTest>

// Failure messages show the range.
char* toString(const TextRange& range) {
    return QTest::toString(QStringLiteral("[%1, %2)").arg(range.start).arg(range.end));
}

// Pages are written with "|" where the caret stands, "[...]" around the tag
// expected under the caret and "{...}" around its expected partner.
class tst_TagMatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void partner_data();
    void partner();
    void jumpTarget_data();
    void jumpTarget();
    void linesAnswerAsThePageScan_data();
    void linesAnswerAsThePageScan();
    void farPartnerLeftToThePageScan();
};

namespace {

struct MarkedPage {
    QString text;
    int caret = -1;
    std::optional<TextRange> tag;
    std::optional<TextRange> partner;
};

MarkedPage parse(const QString& page) {
    MarkedPage marked;
    for (const QChar c : page) {
        const int here = int(marked.text.size());
        switch (c.unicode()) {
        case u'|':
            marked.caret = here;
            break;
        case u'[':
            marked.tag = TextRange{here, here};
            break;
        case u']':
            marked.tag->end = here;
            break;
        case u'{':
            marked.partner = TextRange{here, here};
            break;
        case u'}':
            marked.partner->end = here;
            break;
        default:
            marked.text += c;
        }
    }
    return marked;
}

// A page as a document window keeps it: its page document keeps the
// scanner state each line ends in.
struct ColouredPage {
    explicit ColouredPage(const QString& text) {
        document.documentLayout(); // without a layout, no change is reported
        PageDocument::of(&document);
        document.setPlainText(text);
    }
    QTextDocument document;
};

QString describe(const std::optional<TagMatch>& match) {
    if (!match)
        return QStringLiteral("no tag");
    const TextRange partner = match->partner.value_or(TextRange{-1, -1});
    return QStringLiteral("[%1, %2) with [%3, %4)")
        .arg(match->tag.start)
        .arg(match->tag.end)
        .arg(partner.start)
        .arg(partner.end);
}

// At every caret of the page, the lines answer, and as a scan of the whole
// page does.
void compareEveryCaret(const ColouredPage& page) {
    const QString text = page.document.toPlainText();
    for (int caret = 0; caret < page.document.characterCount(); ++caret) {
        const LineTagMatch fromLines =
            matchFromLines(page.document, caret, DocumentTagMatcher::LineSearchBudget);
        QVERIFY2(fromLines.decided, qPrintable(QString::number(caret)));
        QCOMPARE(describe(fromLines.match), describe(findMatchingTag(text, caret)));
    }
}

} // namespace

void tst_TagMatch::partner_data() {
    QTest::addColumn<QString>("page");

    QTest::newRow("in start tag") << "[<b|>]x{</b>}";
    QTest::newRow("in end tag") << "{<b>}x[</|b>]";
    QTest::newRow("just before <") << "[|<b>]x{</b>}";
    QTest::newRow("just after >") << "{<b>}x[</b>]|";
    QTest::newRow("where two tags meet: the next") << "<i>{<b>}[|</b>]</i>";
    QTest::newRow("in text") << "<b>x|y</b>";
    QTest::newRow("nested same name, outer") << "[<div|>]<div>a</div><div>b</div>{</div>}";
    QTest::newRow("nested same name, inner") << "<div>[<div|>]a{</div>}</div>";
    QTest::newRow("nested, from the outer end") << "{<div>}<div>a</div><div>b</div>[</div|>]";
    QTest::newRow("names in any case") << "[<TABLE|>]<tr></tr>{</table>}";
    QTest::newRow("attributes and > in a value") << "[<a href=\"x\" title=\"a>b\"|>]link{</a>}";
    QTest::newRow("tag over lines") << "[<td\n  width=50|\n>]x{</td>}";
    QTest::newRow("unclosed") << "[<p|>]one<p>two</p>";
    QTest::newRow("the closed one of two") << "<p>one{<p>}two[</p|>]";
    QTest::newRow("end without start") << "text[</b|>]";
    QTest::newRow("void BR") << "[<BR|>]";
    QTest::newRow("void img, any case") << "[<Img src=a.gif|>]";
    QTest::newRow("void end tag") << "<br>x[</br|>]";
    QTest::newRow("void hr before </hr>") << "[<hr|>]</hr>";
    QTest::newRow("self-closed") << "[<x|/>]<y></x>";
    QTest::newRow("comment skipped") << "[<ul|>]<!-- </ul> --><li>a{</ul>}";
    QTest::newRow("tag in a comment is none") << "<!-- <b|> -->";
    QTest::newRow("script contents skipped")
        << "[<div|>]<script>document.write(\"</div>\");</script>{</div>}";
    QTest::newRow("style contents skipped") << "[<style|>]q:before /* </style\" */{</style>}";
    QTest::newRow("script end tag") << "{<script>}if (a<b) x=1;[</script|>]";
    QTest::newRow("doctype is no tag") << "<!DOCTYPE| HTML><html></html>";
    QTest::newRow("lone < is no tag") << "a <| b</b>";
}

void tst_TagMatch::partner() {
    QFETCH(QString, page);
    const MarkedPage marked = parse(page);
    const std::optional<TagMatch> match = findMatchingTag(marked.text, marked.caret);
    QCOMPARE(match.has_value(), marked.tag.has_value());
    // One index rescanned row after row, as a document's is after every
    // edit, answers as a fresh one: nothing of an earlier page stays.
    static HtmlTagIndex reused;
    reused.rescan(marked.text);
    const std::optional<TagMatch> again = reused.match(marked.caret);
    QCOMPARE(again.has_value(), match.has_value());
    if (again) {
        QCOMPARE(again->tag, match->tag);
        QCOMPARE(again->partner.value_or(TextRange{-1, -1}),
                 match->partner.value_or(TextRange{-1, -1}));
    }
    // The lines around the caret of a coloured page answer the same.
    const ColouredPage coloured(marked.text);
    const LineTagMatch fromLines = matchFromLines(coloured.document, marked.caret, 1000);
    QVERIFY(fromLines.decided);
    QCOMPARE(describe(fromLines.match), describe(match));
    if (!match)
        return; // no tag under the caret, as expected
    QCOMPARE(match->tag, *marked.tag);
    QCOMPARE(match->partner.has_value(), marked.partner.has_value());
    if (marked.partner)
        QCOMPARE(*match->partner, *marked.partner);
}

void tst_TagMatch::jumpTarget_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("target"); // -1: the caret stays
    QTest::newRow("start to end") << "<p|>a</p>" << 4;
    QTest::newRow("end back to start") << "<p>a</p|>" << 0;
    QTest::newRow("from the partner's <, back again") << "<p>a|</p>" << 0;
    QTest::newRow("void") << "<br|>" << -1;
    QTest::newRow("unclosed") << "<li|>a" << -1;
    QTest::newRow("outside tags") << "<p>a|b</p>" << -1;
}

void tst_TagMatch::jumpTarget() {
    QFETCH(QString, page);
    QFETCH(int, target);
    const MarkedPage marked = parse(page);
    QCOMPARE(matchingTagPosition(marked.text, marked.caret).value_or(-1), target);
}

// Pages whose tags, comments and script span lines, so that a line's tags
// depend on the lines before it; and the same after edits that change what
// the following lines are (a comment opened, a tag left open).
void tst_TagMatch::linesAnswerAsThePageScan_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("editAt"); // -1: no edit
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    const QList<std::pair<const char*, QString>> pages{
        {"tags on lines", "<UL>\n<LI>一つ</LI>\n</ul> text <b>x</b>"},
        {"tag across lines", "a <a\nhref=x\n>link</a> b\nplain <A\nname=y>z</a>"},
        {"quoted >", "<p title=\"a>b\nc>d\">x</p>\nplain"},
        {"comments", "<!-- <p> \n </p> -->\n<p>a</p>"},
        {"script end split by the caret", "<script>if (a<b)\n</script>\n<p>x</p>"},
        {"lone <", "a < b\n<i>c</i> <"},
        {"start tag across lines, end tag lines below", "<a\nhref=x>\nlink\n</a>\n<P\n>q</p>"},
        {"nested, far apart", "<div>\n<div>\n<p>a\n</div>\n<br>\n</DIV>\n</p>"},
    };
    for (const auto& [name, page] : pages)
        QTest::newRow(name) << page << -1 << 0 << QString();
    QTest::newRow("comment opened above") << pages[0].second << 5 << 0 << "<!--";
    QTest::newRow("tag left open above") << pages[7].second << 6 << 0 << "<em title='";
    QTest::newRow("lines of a tag joined") << pages[1].second << 4 << 1 << QString();
}

void tst_TagMatch::linesAnswerAsThePageScan() {
    QFETCH(QString, page);
    QFETCH(int, editAt);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    ColouredPage coloured(page);
    if (editAt >= 0) {
        QTextCursor edit(&coloured.document);
        edit.setPosition(editAt);
        edit.setPosition(editAt + removed, QTextCursor::KeepAnchor);
        edit.insertText(inserted);
    }
    compareEveryCaret(coloured);
}

// A partner beyond the budget is found by the page scan, which then serves
// caret moves until the next edit; one within it comes from the lines.
void tst_TagMatch::farPartnerLeftToThePageScan() {
    const QString page = QStringLiteral("<div>\n") + QStringLiteral("text\n").repeated(4000) +
                         QStringLiteral("<b>x</b></div>");
    ColouredPage coloured(page);
    QVERIFY(!matchFromLines(coloured.document, 1, 1000).decided);
    QVERIFY(matchFromLines(coloured.document, int(page.indexOf(u"<b>")) + 1, 1000).decided);

    DocumentTagMatcher matcher(&coloured.document, nullptr);
    QCOMPARE(describe(matcher.match(1)), describe(findMatchingTag(page, 1)));
    const int near = int(page.indexOf(u"</b>")) + 1;
    QCOMPARE(describe(matcher.match(near)), describe(findMatchingTag(page, near)));
    // After an edit the page is scanned again, not answered from before.
    QTextCursor(&coloured.document).insertText(QStringLiteral("<p>"));
    QCOMPARE(describe(matcher.match(4)),
             describe(findMatchingTag(coloured.document.toPlainText(), 4)));
}

QTEST_MAIN(tst_TagMatch)
#include "tst_tagmatch.moc"
