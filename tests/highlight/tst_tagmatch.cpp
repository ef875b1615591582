#include "highlight/tagmatch.h"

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

QTEST_GUILESS_MAIN(tst_TagMatch)
#include "tst_tagmatch.moc"
