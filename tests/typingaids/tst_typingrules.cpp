/*
 * Tests the HTML typing aids: the end tag offered after a start tag or after "</", the completion
 * context and candidates at the caret, the page's letter case, and linked start and end tag names.
 * Most tests are data-driven. Each row writes its input with "|" at the caret, and marked() splits
 * that into plain text and a caret offset. The test then calls the rule with them and compares the
 * result with the row, where an empty string stands for no result.
 */
#include "typingaids/typingrules.h"

#include <QTest>

namespace {

// "|" marks the caret in a text written for a test.
struct Marked {
    QString text;
    int caret;
};
// Removes every "|" and takes the caret from the first one, so "<p>|" gives text "<p>" and caret
// 3; a text without "|" gives caret -1.
Marked marked(const QString& withCaret) {
    return {QString(withCaret).remove(u'|'), int(withCaret.indexOf(u'|'))};
}

// Keeps at most count names in list order, so passing first.size() compares only the leading
// entries of a longer list.
QStringList names(const QList<CompletionCandidate>& list, qsizetype count = 100) {
    QStringList out;
    for (qsizetype i = 0; i < list.size() && i < count; ++i)
        out.append(list[i].name);
    return out;
}

} // namespace

class tst_TypingRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The expected end tag copies the start tag's name as typed, case included. A quoted ">" does
    // not end the tag. Void, self-closed, commented, doctype and raw-text cases get nothing. A
    // later end tag of the same name suppresses insertion even in another case, unless it pairs
    // with a nested element of that name, as in the last row.
    void endTagAfterStartTag_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("endTag"); // empty: none
        QTest::newRow("upper case") << "<P>|" << "</P>";
        QTest::newRow("as typed, with attributes") << "x<table border=1>|" << "</table>";
        QTest::newRow("mixed case kept") << "<Div class=\"a\">|" << "</Div>";
        QTest::newRow("quoted >") << "<p title='a>b'>|" << "</p>";
        QTest::newRow("script itself") << "<script>|" << "</script>";
        QTest::newRow("tag across lines") << "<td\n  align=left\n>|" << "</td>";
        QTest::newRow("void") << "<BR>|" << "";
        QTest::newRow("void with attributes") << "<img src=\"a.png\">|" << "";
        QTest::newRow("self-closed") << "<p/>|" << "";
        QTest::newRow("end tag") << "<p></p>|" << "";
        QTest::newRow("in a comment") << "<!-- <p>|" << "";
        QTest::newRow("in script contents") << "<script>if (a<b>|" << "";
        QTest::newRow("in style contents") << "<style><p>|" << "";
        QTest::newRow("in a value") << "<a title=\"<b>|" << "";
        QTest::newRow("doctype") << "<!DOCTYPE html>|" << "";
        QTest::newRow("processing instruction") << "<?xml version=\"1.0\"?>|" << "";
        QTest::newRow("not after a >") << "<p>x|" << "";
        QTest::newRow("end tag follows") << "<p>|</p>" << "";
        QTest::newRow("end tag follows later") << "<ul>|\n<li>a</li>\n</UL>" << "";
        QTest::newRow("that end tag closes another") << "<div>|<div>x</div>" << "</div>";
    }
    void endTagAfterStartTag() {
        QFETCH(QString, text);
        QFETCH(QString, endTag);
        const Marked m = marked(text);
        // value_or maps an empty optional to an empty string, so an empty expected value means no
        // insertion at all.
        QCOMPARE(endTagToInsert(m.text, m.caret).value_or(QString()), endTag);
    }

    // After "</" only the rest is inserted: the innermost open element's name as written plus ">".
    // Closed and void elements are passed over. An end tag that closes an outer element also
    // closes everything inside it, and an end tag already after the caret moves the suggestion one
    // level out.
    void innermostOpenElementAfterSlash_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("insertion");
        QTest::newRow("innermost") << "<HTML><BODY><P>text</|" << "P>";
        QTest::newRow("closed ones passed") << "<ul><li>a</li></|" << "ul>";
        QTest::newRow("void passed") << "<p>a<br><img src=x></|" << "p>";
        QTest::newRow("outer end closes inner") << "<div><p>a</div></|" << "";
        QTest::newRow("nothing open") << "</|" << "";
        QTest::newRow("end tag already follows") << "<p>abc</|</p>" << "";
        QTest::newRow("next one out") << "<ul><li>a</|</li>" << "ul>";
        QTest::newRow("in a comment") << "<p><!-- </|" << "";
        QTest::newRow("in style contents") << "<style>p {}</|" << "style>";
        QTest::newRow("not after </") << "<p>a/|" << "";
    }
    void innermostOpenElementAfterSlash() {
        QFETCH(QString, text);
        QFETCH(QString, insertion);
        const Marked m = marked(text);
        QCOMPARE(endTagNameToInsert(m.text, m.caret).value_or(QString()), insertion);
    }

    // Element names come back in alphabetical order, 127 of them with no prefix. End tag names
    // come innermost first. Attributes already on the tag are left out, and value lists depend on
    // both element and attribute, so align differs for p and img. References whose case matches
    // the prefix come first.
    void completionContextAndCandidates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("first"); // the first entries, in order
        QTest::addColumn<int>("count"); // -1: not checked
        using K = CompletionKind;
        QTest::newRow("after <") << "<p>x<|" << int(K::ElementName) << ""
                                 << QStringList{"a", "abbr", "acronym"} << 127;
        QTest::newRow("element prefix") << "<ta|" << int(K::ElementName) << "ta"
                                        << QStringList{"table"} << 1;
        QTest::newRow("element prefix, any case") << "<TA|" << int(K::ElementName) << "TA"
                                                  << QStringList{"table"} << 1;
        QTest::newRow("after </, innermost first")
            << "<div><ul><li>a</|" << int(K::EndTagName) << "" << QStringList{"li", "ul", "div"}
            << 3;
        QTest::newRow("end tag prefix") << "<div><ul><li>a</u|" << int(K::EndTagName) << "u"
                                        << QStringList{"ul"} << 1;
        QTest::newRow("attributes after a space")
            << "<img src=\"a\" |" << int(K::AttributeName) << ""
            << QStringList{"accesskey", "align", "alt", "autocapitalize"} << -1;
        QTest::newRow("attribute prefix") << "<p al|" << int(K::AttributeName) << "al"
                                          << QStringList{"align"} << 1;
        QTest::newRow("present ones left out") << "<p align=left a|" << int(K::AttributeName)
                                               << "a" << QStringList{"accesskey", "autocapitalize",
                                                                     "autofocus"}
                                               << 3;
        QTest::newRow("attribute on the next line")
            << "<td\n|" << int(K::AttributeName) << "" << QStringList{"abbr"} << -1;
        QTest::newRow("value in quotes") << "<p align=\"|" << int(K::AttributeValue) << ""
                                         << QStringList{"left", "center", "right", "justify",
                                                        "char"}
                                         << 5;
        QTest::newRow("value of img") << "<IMG ALIGN='b|" << int(K::AttributeValue) << "b"
                                      << QStringList{"bottom"} << 1;
        QTest::newRow("unquoted value") << "<form method=p|" << int(K::AttributeValue) << "p"
                                        << QStringList{"post"} << 1;
        QTest::newRow("type of input") << "<input type=\"ch|" << int(K::AttributeValue) << "ch"
                                       << QStringList{"checkbox"} << 1;
        QTest::newRow("free value") << "<a href=\"|" << int(K::AttributeValue) << ""
                                    << QStringList{} << 0;
        QTest::newRow("after the closing quote") << "<p align=\"left\"|" << int(K::None) << ""
                                                 << QStringList{} << 0;
        QTest::newRow("reference") << "a &amp|" << int(K::CharacterReference) << "amp"
                                   << QStringList{"amp", "AMP"} << 2;
        QTest::newRow("reference, own case first") << "&Al|" << int(K::CharacterReference) << "Al"
                                                   << QStringList{"Alpha", "alefsym", "aleph",
                                                                  "alpha"}
                                                   << 4;
        QTest::newRow("in an end tag's attributes") << "</p |" << int(K::None) << ""
                                                    << QStringList{} << 0;
        QTest::newRow("in a comment") << "<!-- <|" << int(K::None) << "" << QStringList{} << 0;
        QTest::newRow("in script contents") << "<script>a <|" << int(K::None) << ""
                                            << QStringList{} << 0;
        QTest::newRow("plain text") << "<p>abc|" << int(K::None) << "" << QStringList{} << 0;
    }
    void completionContextAndCandidates() {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, prefix);
        QFETCH(QStringList, first);
        QFETCH(int, count);
        // The structured binding unpacks Marked's two members in declaration order: text, then
        // caret.
        const auto [source, caret] = marked(text);
        const CompletionContext context = completionContextAt(source, caret);
        QCOMPARE(int(context.kind), kind);
        QCOMPARE(context.prefix, prefix);
        // The prefix must end right at the caret. For "<ta|" the caret is 3, the prefix is "ta"
        // and start is 1.
        QCOMPARE(context.start, caret - int(prefix.size()));
        // Candidates are always requested in lower case here; whatAnEntryInserts checks the
        // upper-case output.
        const QList<CompletionCandidate> list = completionCandidates(context, LetterCase::Lower);
        QCOMPARE(names(list, first.size()), first);
        if (count >= 0)
            QCOMPARE(list.size(), count);
        // Prefix matching ignores case, which is why "TA" still yields "table".
        for (const CompletionCandidate& c : list)
            QVERIFY2(c.name.startsWith(prefix, Qt::CaseInsensitive), qPrintable(c.name));
    }

    // Checks the first candidate's name, character, inserted text and last field. Upper case
    // applies to element and attribute names. The end tag name "b>" keeps the case written in the
    // page, and an attribute value like "center" stays lower case. The last field is 1 only in the
    // row whose insertion ends in an empty quote pair.
    void whatAnEntryInserts() {
        const auto only = [](const QString& text, LetterCase letterCase) {
            const Marked m = marked(text);
            const QList<CompletionCandidate> list =
                completionCandidates(completionContextAt(m.text, m.caret), letterCase);
            // value(0) returns a default-constructed candidate when the list is empty, so a
            // missing entry fails the comparison instead of reading out of range.
            return list.value(0);
        };
        QCOMPARE(only("<tabl|", LetterCase::Upper), (CompletionCandidate{"TABLE", {}, "TABLE", 0}));
        QCOMPARE(only("<p ali|", LetterCase::Lower),
                 (CompletionCandidate{"align", {}, "align=\"\"", 1}));
        QCOMPARE(only("<HR NOSH|", LetterCase::Upper),
                 (CompletionCandidate{"NOSHADE", {}, "NOSHADE", 0}));
        QCOMPARE(only("<p><b>x</|", LetterCase::Upper), (CompletionCandidate{"b", {}, "b>", 0}));
        QCOMPARE(only("&hell|", LetterCase::Upper),
                 (CompletionCandidate{"hellip", QStringLiteral("…"), "hellip;", 0}));
        QCOMPARE(only("<p align=\"ce|", LetterCase::Upper),
                 (CompletionCandidate{"center", {}, "center", 0}));
    }

    // Upper is expected only when upper-case tags outnumber lower-case ones. An empty page and a
    // tie both give lower. Mixed-case names such as "Html" are not counted. Tags inside comments
    // and script contents are ignored, but the script start and end tags are counted, which makes
    // the last row lower.
    void pageLetterCase_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("upper");
        QTest::newRow("empty page") << "" << false;
        QTest::newRow("upper") << "<HTML><BODY><P>a</P>" << true;
        QTest::newRow("lower") << "<html><body><p>a</p>" << false;
        QTest::newRow("most upper") << "<HTML><BODY><P>a<b>b</b></P>" << true;
        QTest::newRow("half and half") << "<HTML><BODY><p>a</p>" << false;
        QTest::newRow("mixed case counts for neither") << "<Html><Body><P>" << true;
        QTest::newRow("comments and script do not count")
            << "<P><!-- <a><b><i> --><script>'<a><b><i>'</script>" << false;
    }
    void pageLetterCase() {
        QFETCH(QString, text);
        QFETCH(bool, upper);
        // The leading :: calls the free function, because this slot has the same name and would
        // otherwise hide it.
        QCOMPARE(::pageLetterCase(text) == LetterCase::Upper, upper);
    }

    // A name is found when the caret is anywhere from just after "<" to just after the name. A
    // selection has to stay inside the name. Nested elements with the same name pair by depth.
    // Void elements, unmatched tags, attributes, a caret before "<" and an unfinished tag give no
    // result.
    void linkedNames_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<QString>("partner"); // the partner's name as written, empty: none
        QTest::newRow("start tag name") << "<di|v>a</DIV>" << 0 << "DIV";
        QTest::newRow("name start") << "<|div>a</div>" << 0 << "div";
        QTest::newRow("name end") << "<div|>a</div>" << 0 << "div";
        QTest::newRow("end tag name") << "<p>a</|p>" << 0 << "p";
        QTest::newRow("nested same name") << "<div><div>a</div>|</div>" << 0 << "";
        QTest::newRow("nested same name, in the name") << "<div><div>a</div></d|iv>" << 0
                                                      << "div";
        QTest::newRow("selection in the name") << "<|table>a</table>" << 5 << "table";
        QTest::newRow("selection past the name") << "<|table x>a</table>" << 7 << "";
        QTest::newRow("void") << "<b|r>a</br>" << 0 << "";
        QTest::newRow("no partner") << "<p|>a" << 0 << "";
        QTest::newRow("in the attributes") << "<p cla|ss=a>a</p>" << 0 << "";
        QTest::newRow("before the <") << "|<p>a</p>" << 0 << "";
        QTest::newRow("tag not finished") << "<di|\n<p>a</p></div>" << 0 << "";
    }
    void linkedNames() {
        QFETCH(QString, text);
        QFETCH(int, selectionLength);
        QFETCH(QString, partner);
        const Marked m = marked(text);
        const std::optional<LinkedNames> linked =
            linkedNamesAt(m.text, m.caret, m.caret + selectionLength);
        // A result exists exactly when the row names a partner.
        QCOMPARE(linked.has_value(), !partner.isEmpty());
        if (linked) {
            // Ranges are half-open [start, end), so mid with end - start yields the partner's name
            // exactly as written.
            QCOMPARE(m.text.mid(linked->partnerName.start,
                                linked->partnerName.end - linked->partnerName.start),
                     partner);
            // Both bounds are inclusive, which allows a caret right after the name, as in
            // "<div|>".
            QVERIFY(linked->name.start <= m.caret && m.caret <= linked->name.end);
        }
    }
};

QTEST_GUILESS_MAIN(tst_TypingRules)
#include "tst_typingrules.moc"
