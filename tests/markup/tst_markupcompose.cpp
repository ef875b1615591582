/*
 * Pins down the text composeMarkup builds from a start tag, end tag, command code and the current
 * selection, and the MarkupCommand values that linkCommand and colorCommand produce. The compose
 * rows cover the general wrap and the placeholder used for an empty comment. They also cover the
 * ALIGN rewrite of a selected tag, the line break and rule placed behind or ahead of the
 * selection, and the list layouts with their placeholder items. Expected strings use \r\n breaks
 * and spell placeholders out in full, so a change in layout or constants fails a row.
 */
#include "markup/markupcommands.h"
#include "markup/markupcompose.h"
#include "common/settingsstore.h"

#include <QTemporaryDir>
#include <QTest>

// The placeholder texts spelled out once more, so a changed constant shows up.
static const QString Item = QStringLiteral("    <LI>ここにﾘｽﾄ項目を入れてください。");
// Term and description share one indented line, the same indentation the list item uses.
static const QString Term =
    QStringLiteral("    <DT>ここに見出しを入れてください。<DD>ここに説明を入れてください。");

class tst_MarkupCompose : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compose_data();
    void compose();
    void mailStartTag();
    void colorValue_data();
    void colorValue();
};

void tst_MarkupCompose::compose_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("expected");

    // Wrapping: the general rule for every group without a layout of its own.
    QTest::newRow("heading, nothing selected") << "<H3>"
                                               << "</H3>"
                                               << "HD3"
                                               << ""
                                               << "<H3></H3>";
    QTest::newRow("heading around selection") << "<H2>"
                                              << "</H2>"
                                              << "HD2"
                                              << "abc"
                                              << "<H2>abc</H2>";
    QTest::newRow("phrase") << "<EM>"
                            << "</EM>"
                            << "TM1"
                            << "abc"
                            << "<EM>abc</EM>";
    QTest::newRow("link") << "<A HREF=\"http:\">"
                          << "</A>"
                          << "LK1"
                          << "abc"
                          << "<A HREF=\"http:\">abc</A>";
    // CO puts its start text ahead of the selection and has no end, so the quoted colour value is
    // simply prefixed.
    QTest::newRow("colour stands ahead of the selection") << "\"#FF0010\""
                                                          << ""
                                                          << "CO"
                                                          << "abc"
                                                          << "\"#FF0010\"abc";
    // US codes use whatever start and end the registered tag holds, wrapped like the fixed groups.
    QTest::newRow("registered tag") << "<FONT SIZE=5>"
                                    << "</FONT>"
                                    << "US1"
                                    << "abc"
                                    << "<FONT SIZE=5>abc</FONT>";
    // With both tags empty the selection comes back unchanged rather than emptied.
    QTest::newRow("empty registered tag leaves the selection") << ""
                                                               << ""
                                                               << "US2"
                                                               << "abc"
                                                               << "abc";
    // Breaks inside the selection are kept as \r\n; wrapping does not split or reflow lines.
    QTest::newRow("several lines unchanged") << "<B>"
                                             << "</B>"
                                             << "PR1"
                                             << "a\r\n\r\nb"
                                             << "<B>a\r\n\r\nb</B>";

    // The comment placeholder is for "PR5" only, not for 15 or 5 with a selection.
    QTest::newRow("comment, nothing selected") << "<!--"
                                               << "-->"
                                               << "PR5"
                                               << ""
                                               << "<!--ここにｺﾒﾝﾄを入れて-->";
    // Once something is selected PR5 only wraps it; its placeholder appears just for an empty
    // selection.
    QTest::newRow("comment around selection") << "<!--"
                                              << "-->"
                                              << "PR5"
                                              << "abc"
                                              << "<!--abc-->";
    // PR15 with nothing selected gives bare tags, unlike PR5.
    QTest::newRow("subscript has no placeholder") << "<SUB>"
                                                  << "</SUB>"
                                                  << "PR15"
                                                  << ""
                                                  << "<SUB></SUB>";

    // Alignment on a selected four-character tag.
    QTest::newRow("centre on TD") << "<CENTER>"
                                  << "</CENTER>"
                                  << "PR7"
                                  << "<TD>"
                                  << "<TD ALIGN=CENTER>";
    // The rewrite drops the selected tag's '>' and appends ALIGN= with the name from the start
    // tag, so <JUSTIFY> on <H1> yields <H1 ALIGN=JUSTIFY>.
    QTest::newRow("justify on H1") << "<JUSTIFY>"
                                   << "</JUSTIFY>"
                                   << "PR9"
                                   << "<H1>"
                                   << "<H1 ALIGN=JUSTIFY>";
    QTest::newRow("right on H2") << "<RIGHT>"
                                 << "</RIGHT>"
                                 << "PR8"
                                 << "<H2>"
                                 << "<H2 ALIGN=RIGHT>";
    QTest::newRow("left on LI") << "<LEFT>"
                                << "</LEFT>"
                                << "PR6"
                                << "<LI>"
                                << "<LI ALIGN=LEFT>";
    QTest::newRow("left on DD") << "<LEFT>"
                                << "</LEFT>"
                                << "PR6"
                                << "<DD>"
                                << "<DD ALIGN=LEFT>";
    // The match is case-sensitive: a lower-case <td> falls back to wrapping.
    QTest::newRow("lower-case tag is wrapped") << "<CENTER>"
                                               << "</CENTER>"
                                               << "PR7"
                                               << "<td>"
                                               << "<CENTER><td></CENTER>";
    // Exactly four characters are needed; a space before '>' makes five and the selection is
    // wrapped.
    QTest::newRow("five characters are wrapped") << "<CENTER>"
                                                 << "</CENTER>"
                                                 << "PR7"
                                                 << "<TD >"
                                                 << "<CENTER><TD ></CENTER>";
    // <BR> has four characters yet is wrapped, so length alone does not select the rewrite.
    QTest::newRow("other four characters are wrapped") << "<CENTER>"
                                                       << "</CENTER>"
                                                       << "PR7"
                                                       << "<BR>"
                                                       << "<CENTER><BR></CENTER>";
    // Characters, not UTF-16 units, are counted: a pair of surrogates is one.
    QTest::newRow("three characters in four units are wrapped") << "<CENTER>"
                                                                << "</CENTER>"
                                                                << "PR7"
                                                                << "<T𠮷"
                                                                << "<CENTER><T𠮷</CENTER>";
    // 😀 is one character in two UTF-16 units, so <H😀> counts as four characters and takes the
    // ALIGN rewrite.
    QTest::newRow("four characters in five units are rewritten") << "<CENTER>"
                                                                 << "</CENTER>"
                                                                 << "PR7"
                                                                 << "<H😀>"
                                                                 << "<H😀 ALIGN=CENTER>";
    // With nothing selected, alignment falls back to empty wrapping tags.
    QTest::newRow("alignment with nothing selected") << "<CENTER>"
                                                     << "</CENTER>"
                                                     << "PR7"
                                                     << ""
                                                     << "<CENTER></CENTER>";
    // Only the alignment codes rewrite; PR10 and PR1 wrap a selected tag like any other text.
    QTest::newRow("paragraph does not rewrite") << "<P>"
                                                << "</P>"
                                                << "PR10"
                                                << "<TD>"
                                                << "<P><TD></P>";
    QTest::newRow("bold does not rewrite") << "<B>"
                                           << "</B>"
                                           << "PR1"
                                           << "<TD>"
                                           << "<B><TD></B>";

    // Line break behind, rule ahead of the selection.
    QTest::newRow("line break") << "<BR>"
                                << ""
                                << "PR11"
                                << ""
                                << "<BR>\r\n";
    // The break goes behind the selection, followed by \r\n, with no end tag.
    QTest::newRow("line break after selection") << "<BR>"
                                                << ""
                                                << "PR11"
                                                << "abc"
                                                << "abc<BR>\r\n";
    // The rule is framed by \r\n on both sides and placed ahead of the selection.
    QTest::newRow("rule") << "<HR>"
                          << ""
                          << "PR12"
                          << ""
                          << "\r\n<HR>\r\n";
    QTest::newRow("rule ahead of selection") << "<HR>"
                                             << ""
                                             << "PR12"
                                             << "abc"
                                             << "\r\n<HR>\r\nabc";

    // Lists: tags on lines of their own, the selection kept ahead.
    QTest::newRow("bulleted list") << "<UL>"
                                   << "</UL>"
                                   << "LT2"
                                   << ""
                                   << "<UL>\r\n" + Item + "\r\n</UL>\r\n";
    // The selection stays first, then \r\n, the start tag on its own line, the placeholder item,
    // the end tag and a final \r\n.
    QTest::newRow("bulleted list after selection") << "<UL>"
                                                   << "</UL>"
                                                   << "LT2"
                                                   << "abc"
                                                   << "abc\r\n<UL>\r\n" + Item + "\r\n</UL>\r\n";
    // DL lists get the term placeholder instead of the list item.
    QTest::newRow("definition list") << "<DL>"
                                     << "</DL>"
                                     << "LT4"
                                     << ""
                                     << "<DL>\r\n" + Term + "\r\n</DL>\r\n";
    QTest::newRow("definition list after selection") << "<DL>"
                                                     << "</DL>"
                                                     << "LT4"
                                                     << "abc"
                                                     << "abc\r\n<DL>\r\n" + Term + "\r\n</DL>\r\n";
    // LT6 has empty tags and inserts just the item line with its break.
    QTest::newRow("list item") << ""
                               << ""
                               << "LT6"
                               << "" << Item + "\r\n";
    // The selection is kept ahead of the item, separated by \r\n.
    QTest::newRow("list item keeps the selection") << ""
                                                   << ""
                                                   << "LT6"
                                                   << "abc"
                                                   << "abc\r\n" + Item + "\r\n";
}

// Fetches the five columns by the names compose_data gave them; a mismatch in name or type makes
// QFETCH fail.
void tst_MarkupCompose::compose() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, code);
    QFETCH(QString, selection);
    QFETCH(QString, expected);
    QCOMPARE(composeMarkup(start, end, code, selection), expected);
}

void tst_MarkupCompose::mailStartTag() {
    // Without an address the mail link is a plain mailto start tag with code LK3; the extra
    // parentheses keep the braced initializer's commas from splitting the macro arguments.
    QCOMPARE(linkCommand(3, QString()),
             (MarkupCommand{QStringLiteral("<A HREF=\"mailto:\">"), QStringLiteral("</A>"),
                            QStringLiteral("LK3")}));
    // With an address, it goes into the HREF and is repeated after the start tag as link text, so
    // it lands ahead of any selection.
    QCOMPARE(linkCommand(3, QStringLiteral("a@b.jp")).startTag,
             QStringLiteral("<A HREF=\"mailto:a@b.jp\">a@b.jp"));
}

void tst_MarkupCompose::colorValue_data() {
    QTest::addColumn<quint32>("colorRef");
    QTest::addColumn<QString>("expected");
    // The low byte is red and the third byte blue: 0x1000FF gives red FF, green 00, blue 10, hence
    // "#FF0010".
    QTest::newRow("red 255, blue 16") << quint32(0x1000FF) << "\"#FF0010\"";
    // Distinct bytes show the reversal: read from the low byte up they give 0A, 0B, 0C.
    QTest::newRow("two digits each") << quint32(0x0C0B0A) << "\"#0A0B0C\"";
    QTest::newRow("black") << quint32(0) << "\"#000000\"";
    QTest::newRow("white") << quint32(0xFFFFFF) << "\"#FFFFFF\"";
    // The top byte FF is dropped; the rest, read low to high, gives 56, 34, 12.
    QTest::newRow("high byte ignored") << quint32(0xFF123456) << "\"#563412\"";
}

void tst_MarkupCompose::colorValue() {
    QFETCH(quint32, colorRef);
    QFETCH(QString, expected);
    // colorCommand yields the quoted value as start text, an empty end and the CO code, matching
    // the CO compose row.
    QCOMPARE(colorCommand(colorRef), (MarkupCommand{expected, QString(), QStringLiteral("CO")}));
}

QTEST_GUILESS_MAIN(tst_MarkupCompose)
#include "tst_markupcompose.moc"
