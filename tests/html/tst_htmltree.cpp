/*
 * Checks HtmlTree, which builds a tree of elements and comments from an HTML page and answers
 * position queries on it. Table rows compare a one-line outline of the tree, where an implied tag
 * prints as "@n", and marked pages name the innermost element at a caret, the written elements
 * open there, and the partner of the tag under it. Slow helpers answer the same three queries by
 * scanning every node, and fault() checks the invariants each tree must keep. randomEdits joins
 * these over 1500 random cuts and inserts on a sample page, checking every rebuilt tree.
 */
#include "html/htmltree.h"

#include <QRandomGenerator>
#include <QtTest>

#include <functional>

class tst_HtmlTree : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void tree_data();
    void tree();
    void queries_data();
    void queries();
    void emptyTrees();
    void randomEdits();
};

namespace {

// A tag as written, or "@n" for an empty range at n where the builder
// implied it.
QString tagText(const QString& text, const HtmlRange& range, bool written) {
    // Implied tags have empty ranges, so only their place can be shown, e.g. "@4" for an end
    // implied where a following "<P>" begins.
    if (!written)
        return u'@' + QString::number(range.start);
    // QString::mid takes a length, hence end minus start.
    return text.mid(range.start, range.end - range.start);
}

// The tree as one line: every node in tree order as name[start tag,end tag],
// its children in parentheses, a comment as #[text].
void appendOutline(QString& out, const HtmlTree& tree, const QString& text, int first) {
    // Siblings are chained by index through nextSibling; a negative index ends the chain, so a
    // first of -1 prints nothing.
    for (int i = first; i >= 0; i = tree.nodes()[std::size_t(i)].nextSibling) {
        if (i != first)
            out += u' ';
        const HtmlNode& node = tree.nodes()[std::size_t(i)];
        // A comment prints its whole text from startTag, and no children are walked below it.
        if (node.kind == HtmlNode::Comment) {
            out += u"#["_qs + tagText(text, node.startTag, true) + u']';
            continue;
        }
        out += node.name + u'[' + tagText(text, node.startTag, node.startWritten) + u',' +
               tagText(text, node.endTag, node.endWritten) + u']';
        // Recurses once per level of nesting, wrapping each child list in parentheses.
        if (node.firstChild >= 0) {
            out += u'(';
            appendOutline(out, tree, text, node.firstChild);
            out += u')';
        }
    }
}

QString outline(const HtmlTree& tree, const QString& text) {
    QString out;
    // The first top-level node can be a comment ahead of html, as the "#[<!-- <p> -->] html..."
    // row shows.
    appendOutline(out, tree, text, tree.firstTopLevel());
    return out;
}

// A page written with "|" where the caret stands, "^" at the start of the
// element expected at the caret, and "«...»" around the partner of the tag
// under the caret ("«»" where the partner is implied).
struct MarkedPage {
    QString text;
    // Positions are in the text with markers removed; -1 means the marker was not written, so
    // elementAt must find nothing there.
    int caret = -1;
    int element = -1;
    // Unset when no "«" is written, meaning elementWithTagAt must return -1.
    std::optional<HtmlRange> partner;
};

MarkedPage parse(const QString& page) {
    MarkedPage marked;
    for (const QChar c : page) {
        // Taken before appending, so markers never shift later positions: in "<P>a|^<P>" both
        // caret and element are 4.
        const int here = int(marked.text.size());
        switch (c.unicode()) {
        case u'|':
            marked.caret = here;
            break;
        case u'^':
            marked.element = here;
            break;
        case u'«':
            // An empty range that "»" later closes; "«»" stays empty, matching an implied tag.
            marked.partner = HtmlRange{here, here};
            break;
        case u'»':
            marked.partner->end = here;
            break;
        default:
            marked.text += c;
        }
    }
    return marked;
}

// The name as written in a tag "<name" or "</name", lower-cased; half an
// emoji left by an edit reads as U+FFFD, as the builder reads it.
QString nameInTag(const QString& text, const HtmlRange& tag) {
    // Skips "<" or "</" to reach the first character of the name.
    int i = tag.start + (text.mid(tag.start, 2) == u"</"_qs ? 2 : 1);
    QString name;
    for (; i < tag.end; ++i) {
        const QChar c = text[i];
        // The name stops at whitespace, "/" or ">", so "<P\n class=x>" gives "P", lower-cased to
        // "p" below.
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'/' || c == u'>')
            break;
        // A whole surrogate pair is kept and i steps over its second half; a lone half becomes
        // U+FFFD.
        if (c.isHighSurrogate() && i + 1 < tag.end && text[i + 1].isLowSurrogate())
            name += text.mid(i++, 2);
        else
            name += c.isSurrogate() ? QChar(QChar::ReplacementCharacter) : c;
    }
    // Compared against node.name, which is lower case: "</My-Card>" reads as "my-card".
    return name.toLower();
}

// The answers the queries must give, found by looking at every node.
int slowElementAt(const HtmlTree& tree, int position) {
    // fault() requires nodes in order of start position, so the last element whose extent holds
    // the position is the innermost.
    int found = -1;
    for (std::size_t i = 0; i < tree.nodes().size(); ++i)
        if (tree.nodes()[i].isElement() && tree.nodes()[i].extent().contains(position))
            found = int(i); // the last to start is the innermost
    return found;
}

// Open means from the end of the start tag to the start of the end tag, both ends included;
// single-tag and empty elements never count. Node order is kept, as openElementsAt is compared to
// this list as a whole.
QList<int> slowOpenElementsAt(const HtmlTree& tree, int position) {
    QList<int> open;
    for (std::size_t i = 0; i < tree.nodes().size(); ++i) {
        const HtmlNode& node = tree.nodes()[i];
        if (node.isElement() && !node.singleTag && !node.extent().isEmpty() &&
            node.startTag.end <= position && position <= node.endTag.start)
            open.append(int(i));
    }
    return open;
}

// Only written tags count, and a position on either edge of a tag is inside it. In
// "<p>a</p><p>b</p>" at 8, the first end tag [4,8] and the next start tag [8,11] both hold 8; the
// later start, 8, wins.
int slowElementWithTagAt(const HtmlTree& tree, int position) {
    int found = -1;
    int foundStart = -1;
    for (std::size_t i = 0; i < tree.nodes().size(); ++i) {
        const HtmlNode& node = tree.nodes()[i];
        if (!node.isElement())
            continue;
        // The comparison is strict, so of two tags starting at the same place the node met first
        // is kept.
        for (const auto& [range, written] :
             {std::pair(node.startTag, node.startWritten), std::pair(node.endTag, node.endWritten)})
            if (written && range.start <= position && position <= range.end &&
                range.start > foundStart) {
                found = int(i);
                foundStart = range.start;
            }
    }
    return found;
}

// What every tree must keep, whatever the text: the first fault found, or an
// empty string.
QString fault(const HtmlTree& tree, const QString& text) {
    const auto& nodes = tree.nodes();
    const int size = int(text.size());
    // A range must lie within the text with its start no later than its end.
    const auto inText = [&](const HtmlRange& r) {
        return 0 <= r.start && r.start <= r.end && r.end <= size;
    };
    // Counts visits per node index during the walk; each must end at exactly 1.
    std::vector<int> seen(nodes.size());
    std::function<QString(int, int)> walk = [&](int first, int parent) -> QString {
        for (int i = first; i >= 0; i = nodes[std::size_t(i)].nextSibling) {
            // The bound is checked before indexing seen; a second visit means a loop or a node
            // linked from two places.
            if (i >= int(nodes.size()) || seen[std::size_t(i)]++)
                return u"node %1 reached twice"_qs.arg(i);
            // Each node's parent field must name the node the walk came down from, or -1 at the
            // top.
            if (nodes[std::size_t(i)].parent != parent)
                return u"node %1 has the wrong parent"_qs.arg(i);
            const QString below = walk(nodes[std::size_t(i)].firstChild, i);
            if (!below.isEmpty())
                return below;
        }
        return {};
    };
    if (const QString linked = walk(tree.firstTopLevel(), -1); !linked.isEmpty())
        return linked;
    // Any node never reached by the walk leaves a 0 in seen, so the count of 1s falls short.
    if (std::count(seen.begin(), seen.end(), 1) != qsizetype(nodes.size()))
        return u"a node is not in the tree"_qs;

    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const HtmlNode& node = nodes[i];
        const QString where = u"node %1 (%2): "_qs.arg(i).arg(node.name);
        // A start tag may end no later than its end tag begins; an implied end at the start tag's
        // end is allowed.
        if (!inText(node.startTag) || !inText(node.endTag) || node.startTag.end > node.endTag.start)
            return where + u"ranges out of order or outside the text"_qs;
        // Nodes are stored sorted by start position, which the slow queries rely on.
        if (i > 0 && nodes[i - 1].startTag.start > node.startTag.start)
            return where + u"starts before the node ahead of it"_qs;
        // A parent always has a lower index than its children.
        if (node.parent >= int(i))
            return where + u"comes before its parent"_qs;
        if (node.kind == HtmlNode::Comment) {
            // Only the first character is checked, since comments start with "<!--" or "<?" and
            // may run open to the end of the text.
            if (text[node.startTag.start] != u'<')
                return where + u"a comment that does not start with <"_qs;
            continue;
        }
        // Written tags stand where the text holds them: this is what a wrong
        // byte-to-position mapping breaks first.
        if (node.startWritten &&
            (text[node.startTag.start] != u'<' || text[node.startTag.end - 1] != u'>' ||
             nameInTag(text, node.startTag) != node.name))
            return where + u"start tag reads "_qs + text.mid(node.startTag.start, 20);
        // An end tag must begin with "</", unlike a start tag.
        if (node.endWritten &&
            (text.mid(node.endTag.start, 2) != u"</"_qs || text[node.endTag.end - 1] != u'>' ||
             nameInTag(text, node.endTag) != node.name))
            return where + u"end tag reads "_qs + text.mid(node.endTag.start, 20);
        if (node.parent < 0)
            continue;
        const HtmlNode& parent = nodes[std::size_t(node.parent)];
        if (node.startTag.start < parent.startTag.start)
            return where + u"starts before its parent"_qs;
        // A child written after its parent's end tag, such as a P after "</body>", or one whose
        // written end tag comes after the parent's, is exempt; any other child must end by the
        // point where the parent's end tag starts.
        const bool writtenInside = node.startTag.start <= parent.endTag.start;
        const bool endsAfterParentsEnd = node.endWritten && node.endTag.start > parent.endTag.start;
        if (writtenInside && !endsAfterParentsEnd && node.endTag.end > parent.endTag.start)
            return where + u"ends after its parent"_qs;
    }
    return {};
}

// Pieces that randomEdits inserts: whole and half tags, lone "<", ">" and quotes, a tag name split
// over a line, CJK text and an emoji whose halves a cut can later separate.
const QStringList Fragments = {
    u"<p>"_qs,       u"</p>"_qs,       u"<div class=\"a\">"_qs,
    u"</div>"_qs,    u"<table>"_qs,    u"<tr>"_qs,
    u"<td>"_qs,      u"</td>"_qs,      u"</table>"_qs,
    u"<b>"_qs,       u"</b>"_qs,       u"<i>"_qs,
    u"</i>"_qs,      u"<a href=x>"_qs, u"</a>"_qs,
    u"<!-- "_qs,     u" -->"_qs,       u"<script>"_qs,
    u"</script>"_qs, u"<template>"_qs, u"</template>"_qs,
    u"<ul>"_qs,      u"<li>"_qs,       u"</ul>"_qs,
    u"<br>"_qs,      u"<svg>"_qs,      u"<circle r=1/>"_qs,
    u"</svg>"_qs,    u"<select>"_qs,   u"<option>"_qs,
    u"<my-el>"_qs,   u"</my-el>"_qs,   u"</body>"_qs,
    u"</html>"_qs,   u"<body>"_qs,     u"<P\n class=x>"_qs,
    u"<"_qs,         u">"_qs,          u"\""_qs,
    u"&amp;"_qs,     u"<textarea>"_qs, u"</textarea>"_qs,
    u"日本語"_qs,    u"😀"_qs,          u"\n"_qs,
    u"x"_qs,         u"<ruby>"_qs,     u"<rt>"_qs,
};

// The page each random run starts from, with implied head content, implied list ends and a script
// holding "<".
const QString BasePage = u"<!DOCTYPE html>\n"
                         "<html lang=\"ja\">\n"
                         "<head><meta charset=\"UTF-8\"><title>見本</title></head>\n"
                         "<body>\n"
                         "<h1>見出し😀</h1>\n"
                         "<p>本文<b>太字</b>です。\n"
                         "<ul><li>一<li>二</ul>\n"
                         "<table><tr><td>セル</td></tr></table>\n"
                         "<!-- 注 -->\n"
                         "<script>if (a<b) {}</script>\n"
                         "</body>\n"
                         "</html>\n"_qs;

} // namespace

void tst_HtmlTree::initTestCase() {
    // An empty page normally builds a valid tree (see the "empty page" row), so an invalid one
    // here fails the whole class at once.
    if (!HtmlTree::build(u"").isValid())
        QFAIL("libgumbo.so.1 is missing: install libgumbo1 (scripts/install-deps.sh)");
}

void tst_HtmlTree::tree_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expected");

    // Expected outlines list html, head and body even where the page never writes them, with their
    // tags implied at the positions the text gives.
    QTest::newRow("a P ends where the next P starts")
        << u"<P>a<P>b</P>"_qs
        << u"html[@0,@12](head[@0,@0] body[@0,@12](p[<P>,@4] p[<P>,</P>]))"_qs;
    QTest::newRow("LI ends at the next LI and at </UL>")
        << u"<UL><LI>a<LI>b</UL>"_qs
        << u"html[@0,@19](head[@0,@0] body[@0,@19](ul[<UL>,</UL>](li[<LI>,@9] li[<LI>,@14])))"_qs;
    QTest::newRow("DT and DD end each other")
        << u"<DL><DT>t<DD>d<DT>u</DL>"_qs
        << u"html[@0,@24](head[@0,@0] body[@0,@24](dl[<DL>,</DL>](dt[<DT>,@9] dd[<DD>,@14] "
           "dt[<DT>,@19])))"_qs;
    // TBODY is implied at 7, where "<TR>" begins, and ends with TR at 21, where "</TABLE>" begins.
    QTest::newRow("TBODY implied, cells end at the next cell and at </TABLE>")
        << u"<TABLE><TR><TD>x<TD>y</TABLE>"_qs
        << u"html[@0,@29](head[@0,@0] body[@0,@29](table[<TABLE>,</TABLE>](tbody[@7,@21]("
           "tr[<TR>,@21](td[<TD>,@16] td[<TD>,@21])))))"_qs;
    QTest::newRow("TBODY and TR implied before a TD")
        << u"<table><td>x"_qs
        << u"html[@0,@12](head[@0,@0] body[@0,@12](table[<table>,@12](tbody[@7,@12](tr[@7,@12]("
           "td[<td>,@12])))))"_qs;
    QTest::newRow("OPTION ends at the next OPTION")
        << u"<select><option>a<option>b</select>"_qs
        << u"html[@0,@35](head[@0,@0] body[@0,@35](select[<select>,</select>](option[<option>,@17] "
           "option[<option>,@26])))"_qs;
    // B moves before the table in the tree; its tags keep their places.
    QTest::newRow("content moved out of a table")
        << u"<table><tr><td>x</td></tr>text<b>y</b></table>"_qs
        << u"html[@0,@46](head[@0,@0] body[@0,@46](b[<b>,</b>] "
           u"table[<table>,</table>](tbody[@7,@38]("
           "tr[<tr>,</tr>](td[<td>,</td>])))))"_qs;
    // "<tr>" closes the B moved out of the table; "</b>" then closes nothing.
    QTest::newRow("element moved out of a table, closed by the next row")
        << u"<table><b>x<tr><td>y</td></tr></b></table>"_qs
        << u"html[@0,@42](head[@0,@0] body[@0,@42](b[<b>,@11] "
           u"table[<table>,</table>](tbody[@11,@34]("
           "tr[<tr>,</tr>](td[<td>,</td>])))))"_qs;
    QTest::newRow("P closed by </div>")
        << u"<div><p>x</div>"_qs
        << u"html[@0,@15](head[@0,@0] body[@0,@15](div[<div>,</div>](p[<p>,@9])))"_qs;
    QTest::newRow("a heading closed by another heading's end tag")
        << u"<h1>x</h2>"_qs << u"html[@0,@10](head[@0,@0] body[@0,@10](h1[<h1>,@5]))"_qs;
    QTest::newRow("comment holding a tag, before HTML")
        << u"<!-- <p> --><p>x</p>"_qs
        << u"#[<!-- <p> -->] html[@12,@20](head[@12,@12] body[@12,@20](p[<p>,</p>]))"_qs;
    QTest::newRow("comment left open to the end")
        << u"<p>x<!-- y"_qs << u"html[@0,@10](head[@0,@0] body[@0,@10](p[<p>,@10](#[<!-- y])))"_qs;
    QTest::newRow("processing instruction as a comment")
        << u"<?php x ?><p>"_qs
        << u"#[<?php x ?>] html[@10,@13](head[@10,@10] body[@10,@13](p[<p>,@13]))"_qs;
    QTest::newRow("SCRIPT holds no element")
        << u"<script>if (a<b) {}</script>"_qs
        << u"html[@0,@28](head[@0,@28](script[<script>,</script>]) body[@28,@28])"_qs;
    QTest::newRow("STYLE holds no element")
        << u"<style>p > a<b> {}</style><p>"_qs
        << u"html[@0,@29](head[@0,@26](style[<style>,</style>]) body[@26,@29](p[<p>,@29]))"_qs;
    QTest::newRow("TEXTAREA holds no element")
        << u"<textarea><p></textarea>"_qs
        << u"html[@0,@24](head[@0,@0] body[@0,@24](textarea[<textarea>,</textarea>]))"_qs;
    QTest::newRow("TEMPLATE contents")
        << u"<div><template><td>x</template></div>"_qs
        << u"html[@0,@37](head[@0,@0] "
           u"body[@0,@37](div[<div>,</div>](template[<template>,</template>]("
           "td[<td>,@20]))))"_qs;
    QTest::newRow("start tag over three lines")
        << u"<div>\n<p\n class=\"a\"\n id=b>x</div>"_qs
        << u"html[@0,@33](head[@0,@0] body[@0,@33](div[<div>,</div>](p[<p\n class=\"a\"\n id=b>,@27])))"_qs;
    QTest::newRow("unclosed elements end with the text")
        << u"<div><span>a"_qs
        << u"html[@0,@12](head[@0,@0] body[@0,@12](div[<div>,@12](span[<span>,@12])))"_qs;
    // Positions count UTF-16 units: "日本語😀" is 5, so "</p>" spans 8 to 12 and the last P ends with
    // the text at 17.
    QTest::newRow("Japanese and an emoji before tags")
        << u"<p>日本語😀</p><p>かな"_qs
        << u"html[@0,@17](head[@0,@0] body[@0,@17](p[<p>,</p>] p[<p>,@17]))"_qs;
    QTest::newRow("ruby text ends at </ruby>")
        << u"<ruby>漢<rt>かん</ruby>"_qs
        << u"html[@0,@20](head[@0,@0] body[@0,@20](ruby[<ruby>,</ruby>](rt[<rt>,@13])))"_qs;
    QTest::newRow("void elements end after their start tag")
        << u"<p>a<br>b<img src=x></p>"_qs
        << u"html[@0,@24](head[@0,@0] body[@0,@24](p[<p>,</p>](br[<br>,@8] img[<img src=x>,@20])))"_qs;
    // A lone end tag makes an element whose start is implied where that end tag begins, at 1 and
    // 6.
    QTest::newRow("lone </p> and </br> make elements")
        << u"x</p>y</br>"_qs
        << u"html[@0,@11](head[@0,@0] body[@0,@11](p[@1,</p>] br[@6,</br>]))"_qs;
    // The builder copies B into the P; the original keeps "</b>", the copy
    // starts with its contents and ends where "</b>" begins.
    QTest::newRow("misnested end tag")
        << u"<b>1<p>2</b>3</p>"_qs
        << u"html[@0,@17](head[@0,@0] body[@0,@17](b[<b>,</b>] p[<p>,</p>](b[@7,@8])))"_qs;
    // SPAN leaves the stack unrecorded when "</b>" is handled; it ends with
    // its text.
    QTest::newRow("element between a misnested end tag and its start tag")
        << u"<b>1<span>2<div>3</b>4"_qs
        << u"html[@0,@22](head[@0,@0] body[@0,@22](b[<b>,</b>](span[<span>,@11]) "
           "div[<div>,@22](b[@16,@17])))"_qs;
    QTest::newRow("formatting element reopened in the next paragraph")
        << u"<p><b>x<p>y"_qs
        << u"html[@0,@11](head[@0,@0] body[@0,@11](p[<p>,@7](b[<b>,@7]) p[<p>,@11](b[@10,@11])))"_qs;
    QTest::newRow("custom element names kept")
        << u"<my-card><h2>x</h2></My-Card>"_qs
        << u"html[@0,@29](head[@0,@0] body[@0,@29](my-card[<my-card>,</My-Card>](h2[<h2>,</h2>])))"_qs;
    // gumbo 0.10.1 closes the innermost unknown element at any unknown end
    // tag; "</foo>" must not be paired with "<bar>".
    QTest::newRow("an unknown end tag closing another unknown element")
        << u"<foo><bar>x</foo>y"_qs
        << u"html[@0,@18](head[@0,@0] body[@0,@18](foo[<foo>,@18](bar[<bar>,@11])))"_qs;
    QTest::newRow("SVG children")
        << u"<svg><circle r=\"1\"/><foreignObject><p>x</p></foreignObject></svg>"_qs
        << u"html[@0,@65](head[@0,@0] body[@0,@65](svg[<svg>,</svg>](circle[<circle r=\"1\"/>,@20] "
           "foreignobject[<foreignObject>,</foreignObject>](p[<p>,</p>]))))"_qs;
    // The builder keeps BODY and P open after "</html>"; they end there.
    QTest::newRow("text after </html>")
        << u"<p>x</html>y"_qs << u"html[@0,</html>](head[@0,@0] body[@0,@4](p[<p>,@4]))"_qs;
    // A P written after "</body>" joins BODY in the tree but not in the text.
    QTest::newRow("element after </html>")
        << u"<html><body></body></html><p>x"_qs
        << u"html[<html>,</html>](head[@6,@6] body[<body>,</body>](p[<p>,@30]))"_qs;
    // The doctype does not appear in the outline; html is the only top-level node.
    QTest::newRow("whole page")
        << u"<!DOCTYPE html>\n<html lang=ja><head><title>t</title></head>\n<body><p>x</p></body>\n</html>\n"_qs
        << u"html[<html lang=ja>,</html>](head[<head>,</head>](title[<title>,</title>]) "
           "body[<body>,</body>](p[<p>,</p>]))"_qs;
    QTest::newRow("empty page") << QString() << u"html[@0,@0](head[@0,@0] body[@0,@0])"_qs;
}

void tst_HtmlTree::tree() {
    QFETCH(QString, page);
    QFETCH(QString, expected);
    const HtmlTree tree = HtmlTree::build(page);
    QVERIFY(tree.isValid());
    QCOMPARE(outline(tree, page), expected);
    const QString broken = fault(tree, page);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

// Each page marks the caret, the expected innermost element and the partner tag as MarkedPage
// describes.
void tst_HtmlTree::queries_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("open"); // written elements open at the caret

    QTest::newRow("P open up to the next P") << u"<P>a|^<P>b«</P>»"_qs << u"p"_qs;
    // The caret is inside the written "<P>", so the partner is its end, implied at 4 where the
    // next "<P>" begins.
    QTest::newRow("P start tag, implied partner") << u"^<P|>a«»<P>b</P>"_qs << QString();
    QTest::newRow("P end tag") << u"<P>a^«<P>»b</P|>"_qs << QString();
    QTest::newRow("LI open up to </UL>") << u"^«<UL>»<LI>a<LI>b|</UL>"_qs << u"ul li"_qs;
    QTest::newRow("DD start tag") << u"<DL><DT>t^<D|D>d«»<DT>u</DL>"_qs << u"dl"_qs;
    QTest::newRow("DD contents") << u"<DL><DT>t<DD>d|^<DT>u«»</DL>"_qs << u"dl dd"_qs;
    QTest::newRow("TD up to the next TD")
        << u"<TABLE><TR><TD>x|^<TD>y«»</TABLE>"_qs << u"table tr td"_qs;
    QTest::newRow("inside </TABLE>") << u"^«<TABLE>»<TR><TD>x<TD>y</TA|BLE>"_qs << QString();
    QTest::newRow("OPTION up to the next OPTION")
        << u"<select><option>a|^<option>b«»</select>"_qs << u"select option"_qs;
    // The implied TBODY (from 7) is the innermost element at the caret, 28, but is not listed as
    // open because its start tag is implied.
    QTest::newRow("text moved out of a table lies in its implied TBODY")
        << u"<table>^<tr><td>x</td></tr>te|xt<b>y</b></table>"_qs << u"table"_qs;
    QTest::newRow("element moved out of a table lies in it")
        << u"<table><tr><td>x</td></tr>text^«<b>»y|</b></table>"_qs << u"table b"_qs;
    QTest::newRow("P open up to </div>") << u"^«<div>»<p>x|</div>"_qs << u"div p"_qs;
    QTest::newRow("P closed by </div>") << u"<div>^<|p>x«»</div>"_qs << u"div"_qs;
    QTest::newRow("tag in a comment") << u"<!-- <|p> --><p>x</p>"_qs << QString();
    QTest::newRow("\"<\" in SCRIPT") << u"^<script>if (a<|b) {}</script>"_qs << u"script"_qs;
    QTest::newRow("start tag over three lines")
        << u"<div>\n^<p\n cl|ass=\"a\"\n id=b>x«»</div>"_qs << u"div"_qs;
    QTest::newRow("after Japanese and an emoji") << u"<p>日本語😀</p>^<p>か|な</p>"_qs << u"p"_qs;
    QTest::newRow("end tag after an emoji") << u"^«<p>»日本語😀</|p><p>かな</p>"_qs << QString();
    QTest::newRow("BR is never open") << u"^<p>a<br>«»|b</p>"_qs << u"p"_qs;
    QTest::newRow("unclosed at the end of the text") << u"<div><span>a|"_qs << u"div span"_qs;
    QTest::newRow("misnested end tag") << u"«<b>»1^<p>2</b|>3</p>"_qs << u"p"_qs;
    // B's recorded end is 0, as is its start: still not a void element.
    QTest::newRow("misnested B at the start of the text") << u"<b>|^<p></b>x«»"_qs << u"b"_qs;
    QTest::newRow("where one tag ends and the next begins")
        << u"<p>a</p>|^<p>b«</p>»"_qs << QString();
    QTest::newRow("just after a start tag") << u"^<p>|a«</p>»"_qs << u"p"_qs;
}

// Runs the three queries at the caret and compares each with what the marked page gives.
void tst_HtmlTree::queries() {
    QFETCH(QString, page);
    QFETCH(QString, open);
    const MarkedPage marked = parse(page);
    const HtmlTree tree = HtmlTree::build(marked.text);
    const auto& nodes = tree.nodes();

    QStringList openNames;
    // Only elements with written start tags are named, so implied html, body or tbody drop out.
    for (const int i : tree.openElementsAt(marked.caret))
        if (nodes[std::size_t(i)].startWritten)
            openNames.append(nodes[std::size_t(i)].name);
    QCOMPARE(openNames.join(u' '), open);

    const int at = tree.elementAt(marked.caret);
    // The element is identified by its start position, which is what "^" marks; -1 on both sides
    // means none.
    QCOMPARE(at < 0 ? -1 : nodes[std::size_t(at)].startTag.start, marked.element);

    const int tagged = tree.elementWithTagAt(marked.caret);
    QCOMPARE(tagged >= 0, marked.partner.has_value());
    if (tagged >= 0) {
        const HtmlNode& node = nodes[std::size_t(tagged)];
        // On a written start tag the partner is the end tag; otherwise the caret is on the end tag
        // and the partner is the start tag.
        const bool inStart = node.startWritten && node.startTag.start <= marked.caret &&
                             marked.caret <= node.startTag.end;
        QCOMPARE(inStart ? node.endTag : node.startTag, *marked.partner);
    }
}

// A default-built tree is invalid and empty; it and the tree of an empty page, whose elements all
// have empty extents, answer -1 or an empty list.
void tst_HtmlTree::emptyTrees() {
    const HtmlTree none;
    QVERIFY(!none.isValid());
    QVERIFY(none.nodes().empty());
    QCOMPARE(none.elementAt(0), -1);
    QVERIFY(none.openElementsAt(0).isEmpty());
    QCOMPARE(none.elementWithTagAt(0), -1);

    const HtmlTree empty = HtmlTree::build(u"");
    QCOMPARE(empty.elementAt(0), -1);
    QVERIFY(empty.openElementsAt(0).isEmpty());
    QCOMPARE(empty.elementWithTagAt(0), -1);
}

// A page typed and cut at random, fragments of tags, comments, Japanese
// text and emoji inserted anywhere (even between the halves of an emoji):
// every tree must keep its ranges in the text and in order, written tags
// where the text holds them, the same nodes when built again, and queries
// that give what a look at every node gives.
void tst_HtmlTree::randomEdits() {
    // A fixed seed, so every run makes the same edits and a failing text can be found again.
    QRandomGenerator random(20240611);
    QString text = BasePage;
    for (int edit = 0; edit < 1500; ++edit) {
        const int at = int(random.bounded(int(text.size()) + 1));
        // Past 1500 characters each edit cuts 1 to 199 characters; otherwise one edit in three
        // cuts 1 to 11 and the rest insert a fragment.
        if (text.size() > 1500 || random.bounded(3) == 0)
            text.remove(at, int(random.bounded(1, text.size() > 1500 ? 200 : 12)));
        else
            text.insert(at, Fragments[int(random.bounded(int(Fragments.size())))]);

        const HtmlTree tree = HtmlTree::build(text);
        const QString broken = fault(tree, text);
        QVERIFY2(broken.isEmpty(), qPrintable(u"edit %1: %2\n%3"_qs.arg(edit).arg(broken, text)));
        // Every tenth edit builds again from the same text and requires identical nodes.
        if (edit % 10 == 0)
            QVERIFY2(HtmlTree::build(text).nodes() == tree.nodes(), qPrintable(text));

        // Both ends of the text, the edit point and the place after it, 24 random places, and the
        // tag edges of about one node in eight.
        QList<int> positions = {0, int(text.size()), at, at + 1};
        for (int i = 0; i < 24; ++i)
            positions.append(int(random.bounded(int(text.size()) + 1)));
        for (const HtmlNode& node : tree.nodes())
            if (random.bounded(8) == 0)
                positions << node.startTag.start << node.startTag.end << node.endTag.start
                          << node.endTag.end;
        for (const int p : std::as_const(positions)) {
            // at + 1 can pass the end of the text after a cut, so such positions are dropped.
            if (p > text.size())
                continue;
            const QString where = u"edit %1, position %2\n%3"_qs.arg(edit).arg(p).arg(text);
            QVERIFY2(tree.elementAt(p) == slowElementAt(tree, p), qPrintable(where));
            QVERIFY2(tree.openElementsAt(p) == slowOpenElementsAt(tree, p), qPrintable(where));
            QVERIFY2(tree.elementWithTagAt(p) == slowElementWithTagAt(tree, p), qPrintable(where));
        }
    }
}

QTEST_GUILESS_MAIN(tst_HtmlTree)
#include "tst_htmltree.moc"
