/*
 * Tests the HTML highlighter on QTextDocuments: which token kind colours a given character, how an
 * edit's effect reaches later lines, and how very long lines, large edits, switching off and
 * background changes are handled. It also checks that colouring never counts as a text change.
 * Page pairs a laid-out document with a highlighter, kindAt maps the format at a position back to
 * a kind name, and formatCount sums the format ranges over all lines. The last test replays fixed
 * and seeded random edit sequences, turning the event loop where asked, and requires the result to
 * match the same text coloured afresh, line by line.
 */
#include "highlight/htmlhighlighter.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

// QTextDocument lays its text out with fonts, which needs a QGuiApplication
// (on the offscreen platform): hence QTEST_MAIN without widgets.
class tst_HtmlHighlighter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void kindAtPosition_data();
    void kindAtPosition();
    void editReachesFollowingLines();
    void longLineColoursWholeTags();
    void largeEditColoursFirstScreenAtOnce();
    void switchedOffLeavesNoFormats();
    void backgroundChangesColours();
    void colouringLeavesTextUnmodified();
    void editsEndAsFreshColouring_data();
    void editsEndAsFreshColouring();
};

namespace {

// kindAt indexes these names by HtmlToken's value, so they must stay in the enum's order for a
// format to be reported under the right kind.
const char* const kindNames[HtmlTokenCount] = {"tag", "attribute", "value", "comment",
                                               "ref", "doctype",   "code"};

// The kind whose format covers the character at `position`, or "plain".
QString kindAt(const HtmlHighlighter& highlighter, const QTextDocument& document, int position) {
    // position is an offset into the whole document, while layout formats are relative to their
    // block; hence the subtraction.
    const QTextBlock block = document.findBlock(position);
    const int inBlock = position - block.position();
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        // A range covers start up to, but not including, start + length.
        if (inBlock < range.start || inBlock >= range.start + range.length)
            continue;
        for (int kind = 0; kind < HtmlTokenCount; ++kind) {
            // A range is matched by comparing its whole format with the highlighter's format for
            // each kind. A format equal to none of them gives "unknown format", so a stray format
            // fails the test visibly instead of passing as plain.
            if (range.format == highlighter.format(HtmlToken(kind)))
                return QString::fromLatin1(kindNames[kind]);
        }
        return QStringLiteral("unknown format");
    }
    // No range covers the character, so it is uncoloured.
    return QStringLiteral("plain");
}

// A document as a text box holds it: with a layout, without which a document
// reports no changes and so nothing would be coloured.
struct Page {
    explicit Page(const QString& text) {
        // Asking for the layout creates it. Without a layout, the document would report no change
        // and the highlighter would colour nothing.
        document.documentLayout();
        // The highlighter is attached before the text is set, so setting the text is the edit that
        // gets coloured.
        highlighter = new HtmlHighlighter(&document);
        document.setPlainText(text);
    }
    // The leading :: calls the free kindAt above rather than this member.
    QString kindAt(int position) const { return ::kindAt(*highlighter, document, position); }
    int indexOf(const QString& marker) const { return int(document.toPlainText().indexOf(marker)); }
    QTextDocument document;
    HtmlHighlighter* highlighter;
};

// Total number of format ranges over all lines; 0 means the document carries no colouring at all.
int formatCount(const QTextDocument& document) {
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        count += int(block.layout()->formats().size());
    return count;
}

} // namespace

void tst_HtmlHighlighter::kindAtPosition_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("marker"); // the first occurrence of this text is looked at
    QTest::addColumn<QString>("kind");

    const QString anchor = QStringLiteral("<A HREF=\"page.html\">link</A>");
    // Each marker's first character is the one tested: "A HREF" lands on the tag name, and "/A>"
    // lands on the end tag's slash.
    QTest::newRow("open angle") << anchor << "<A"
                                << "tag";
    QTest::newRow("tag name") << anchor << "A HREF"
                              << "tag";
    QTest::newRow("attribute name") << anchor << "HREF"
                                    << "attribute";
    QTest::newRow("quoted value") << anchor << "page"
                                  << "value";
    QTest::newRow("text between tags") << anchor << "link"
                                       << "plain";
    QTest::newRow("end tag") << anchor << "/A>"
                             << "tag";
    QTest::newRow("lower case") << "<div class=\"x\">y</div>"
                                << "class"
                                << "attribute";

    const QString quotedAngle = QStringLiteral("<a title=\"1 > 0\" href=x.html>text</a>");
    // The > inside the quotes must not close the tag, or " 0" and the href after it would be read
    // as text.
    QTest::newRow("> inside a quoted value") << quotedAngle << " 0"
                                             << "value";
    QTest::newRow("attribute after it") << quotedAngle << "href"
                                        << "attribute";
    QTest::newRow("text after it") << quotedAngle << "text"
                                   << "plain";
    // Single quotes protect a > the same way double quotes do, so b' is still value.
    QTest::newRow("single quotes") << "<p class='a>b'>c"
                                   << "b'"
                                   << "value";

    const QString unquoted = QStringLiteral("<TD WIDTH=50 ALIGN=center NOWRAP>cell");
    QTest::newRow("unquoted value") << unquoted << "50"
                                    << "value";
    QTest::newRow("attribute after unquoted") << unquoted << "ALIGN"
                                              << "attribute";
    QTest::newRow("second unquoted") << unquoted << "center"
                                     << "value";
    // An attribute without = is still an attribute, and the tag still closes at the > after it.
    QTest::newRow("attribute without value") << unquoted << "NOWRAP"
                                             << "attribute";
    QTest::newRow("text after unquoted") << unquoted << "cell"
                                         << "plain";

    const QString comment = QStringLiteral("<!-- first line\nsecond line -->\n<B>bold</B>");
    QTest::newRow("comment, first line") << comment << "first"
                                         << "comment";
    QTest::newRow("comment, second line") << comment << "second"
                                          << "comment";
    QTest::newRow("comment end") << comment << "->"
                                 << "comment";
    QTest::newRow("tag after comment") << comment << "B>"
                                       << "tag";
    // Tags inside a comment are not recognised as tags.
    QTest::newRow("tag in comment") << "<!-- <b>x</b> -->"
                                    << "b>"
                                    << "comment";
    // <!--> closes at once, so the text after it is plain instead of opening a comment that runs
    // on.
    QTest::newRow("empty comment <!-->") << "<!-->text"
                                         << "text"
                                         << "plain";

    const QString script = QStringLiteral("<SCRIPT type=\"text/javascript\">\n"
                                          "if (a < b) s = \"<b>\";\n"
                                          "</SCRIPT>\n<p>after");
    QTest::newRow("script contents") << script << "if"
                                     << "code";
    // Inside a script, even a complete tag within a string stays code until the script end tag.
    QTest::newRow("tag inside script") << script << "<b>"
                                       << "code";
    QTest::newRow("script end tag") << script << "/SCRIPT"
                                    << "tag";
    QTest::newRow("tag after script") << script << "<p>"
                                      << "tag";
    QTest::newRow("text after script") << script << "after"
                                       << "plain";
    // The script start tag itself spans two lines, and the contents still begin after its >.
    QTest::newRow("script start tag over lines")
        << "<script\n  language=\"JavaScript\">\nvar x;\n</script>"
        << "var"
        << "code";
    // Only the exact end tag name closes the script: </scripts> is part of the code.
    QTest::newRow("</scripts> does not end it") << "<script>a</scripts>b</script>"
                                                << "b<"
                                                << "code";
    QTest::newRow("style contents") << "<style>p { color: red }</style>"
                                    << "color"
                                    << "code";
    QTest::newRow("style end") << "<style>p { color: red }</style>"
                               << "/style"
                               << "tag";

    const QString refs = QStringLiteral("a &amp; b &#12354; c &#x3042; AT&T ?a=1&b=2");
    QTest::newRow("named reference") << refs << "&amp;"
                                     << "ref";
    // The semicolon belongs to the reference run.
    QTest::newRow("reference end") << refs << "; b"
                                   << "ref";
    QTest::newRow("decimal reference") << refs << "&#1"
                                       << "ref";
    QTest::newRow("hex reference") << refs << "x30"
                                   << "ref";
    QTest::newRow("text near references") << refs << "b &#"
                                          << "plain";
    // A reference needs its closing semicolon. AT&T and the query's &b=2 have none and stay plain.
    QTest::newRow("& without ;") << refs << "&T"
                                 << "plain";
    QTest::newRow("& in a query") << refs << "&b=2"
                                  << "plain";
    // A reference inside a quoted value is coloured as a reference, not as value.
    QTest::newRow("reference in a value") << "<a href=\"?a=1&amp;b=2\">"
                                          << "amp"
                                          << "ref";

    const QString doctype =
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<HTML>");
    QTest::newRow("doctype") << doctype << "DOCTYPE"
                             << "doctype";
    // The whole declaration, quoted public id included, is one doctype run.
    QTest::newRow("doctype public id") << doctype << "W3C"
                                       << "doctype";
    QTest::newRow("tag after doctype") << doctype << "HTML>"
                                       << "tag";

    // A tag and a quoted value both span lines here. ALT's value is still open at the end of its
    // line, so the state must be carried into the next one.
    const QString spanning = QStringLiteral("<IMG\n  SRC=\"a.gif\"\n  ALT=\"one\ntwo\">after");
    QTest::newRow("attribute on the next line") << spanning << "SRC"
                                                << "attribute";
    QTest::newRow("value on the next line") << spanning << "a.gif"
                                            << "value";
    QTest::newRow("value going on over a line end") << spanning << "two"
                                                    << "value";
    QTest::newRow("text after a spanning tag") << spanning << "after"
                                               << "plain";

    // Here < starts no tag, so the text after it stays plain.
    QTest::newRow("lone <") << "if a < b then"
                            << "< b"
                            << "plain";
    // Non-ASCII text between tags is plain.
    QTest::newRow("Japanese text") << "<P>日本語</P>"
                                   << "日本"
                                   << "plain";
}

void tst_HtmlHighlighter::kindAtPosition() {
    QFETCH(QString, page);
    QFETCH(QString, marker);
    QFETCH(QString, kind);
    const Page p(page);
    const int position = p.indexOf(marker);
    // A marker that is not found gives -1, which is caught here instead of being looked up as a
    // position.
    QVERIFY(position >= 0);
    QCOMPARE(p.kindAt(position), kind);
}

void tst_HtmlHighlighter::editReachesFollowingLines() {
    Page p(QStringLiteral("<p>one\n<b>two</b>\n<i>three</i>"));
    const int three = p.indexOf(QStringLiteral("three"));
    // three - 2 is the i of the <i> tag just before "three". Each insertion above it shifts that
    // spot by the inserted length.
    QCOMPARE(p.kindAt(three - 2), QStringLiteral("tag"));

    // Opening a comment on the first line turns the lines below into comment.
    QTextCursor cursor(&p.document);
    // The cursor is at 0, so these 5 characters move the i to three + 5 - 2.
    cursor.insertText(QStringLiteral("<!-- "));
    QCOMPARE(p.kindAt(three + 5 - 2), QStringLiteral("comment"));

    // Closing it on the second line gives the third its tags back.
    cursor.setPosition(p.indexOf(QStringLiteral("</b>")) + 4);
    cursor.insertText(QStringLiteral("-->"));
    QCOMPARE(p.kindAt(three + 8 - 2), QStringLiteral("tag"));

    // Undo brings the comment back over the third line.
    p.document.undo();
    // Undo takes away only the last insertion, the -->, so the i is back at three + 5 - 2.
    QCOMPARE(p.kindAt(three + 5 - 2), QStringLiteral("comment"));
}

void tst_HtmlHighlighter::longLineColoursWholeTags() {
    // A page written as one line: each tag is one run, the rest as usual.
    QString line;
    // Builds a single line of just over 2000 characters from repeated anchors.
    while (line.size() <= 2000)
        line += QStringLiteral("<a href=\"x.html?a=1&amp;b=2\">link &amp; more</a> ");
    line += QStringLiteral("<!-- note --><script>var s;</script><img\n src=\"y.gif\">after");
    const Page p(line);
    // On the long line, the attribute name, its value and even the reference inside the value all
    // belong to one tag run.
    QCOMPARE(p.kindAt(p.indexOf(QStringLiteral("href"))), QStringLiteral("tag"));
    QCOMPARE(p.kindAt(p.indexOf(QStringLiteral("x.html"))), QStringLiteral("tag"));
    QCOMPARE(p.kindAt(p.indexOf(QStringLiteral("amp;b"))), QStringLiteral("tag"));
    // +1 steps past the quote onto the tag's closing >.
    QCOMPARE(p.kindAt(p.indexOf(QStringLiteral("\">link")) + 1), QStringLiteral("tag"));
    // Text and references between tags keep their own kinds on the long line.
    QCOMPARE(p.kindAt(p.indexOf(QStringLiteral("link"))), QStringLiteral("plain"));
    QCOMPARE(p.kindAt(p.indexOf(QStringLiteral("&amp; more"))), QStringLiteral("ref"));
    // Comments and script contents are still told apart on the long line.
    QCOMPARE(p.kindAt(p.indexOf(QStringLiteral("note"))), QStringLiteral("comment"));
    QCOMPARE(p.kindAt(p.indexOf(QStringLiteral("var"))), QStringLiteral("code"));
    // A tag going on in the next (short) line is coloured there as usual.
    QCOMPARE(p.kindAt(p.indexOf(QStringLiteral("<img"))), QStringLiteral("tag"));
    QCOMPARE(p.kindAt(p.indexOf(QStringLiteral("src"))), QStringLiteral("attribute"));
    QCOMPARE(p.kindAt(p.indexOf(QStringLiteral("after"))), QStringLiteral("plain"));
}

void tst_HtmlHighlighter::largeEditColoursFirstScreenAtOnce() {
    QStringList lines;
    for (int i = 0; i < 1000; ++i)
        lines << QStringLiteral("<p class=x>%1</p>").arg(i);
    Page p(QStringLiteral("<!-- opened -->"));
    p.document.setPlainText(QStringLiteral("<!--\n") + lines.join(u'\n'));
    const int firstScreen = p.indexOf(QStringLiteral("class=x>10<"));
    const int lastLine = p.indexOf(QStringLiteral("class=x>999<"));
    // This is checked with no turn of the event loop, so the lines near the top must be coloured
    // within the edit itself.
    QCOMPARE(p.kindAt(firstScreen), QStringLiteral("comment"));
    // The rest follows at the next turn of the event loop, with the state
    // carried on from the first lines.
    QTRY_COMPARE(p.kindAt(lastLine), QStringLiteral("comment"));

    // Closing the comment at the top recolours the whole page the same way.
    QTextCursor cursor(&p.document);
    // Moving from position 0, this lands just after <!-- on the first line. The 3 inserted
    // characters shift both marked spots by 3, onto the c of class.
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral("-->"));
    // Again the top is coloured at once, and the bottom only after the loop turns.
    QCOMPARE(p.kindAt(firstScreen + 3), QStringLiteral("attribute"));
    QTRY_COMPARE(p.kindAt(lastLine + 3), QStringLiteral("attribute"));
}

void tst_HtmlHighlighter::switchedOffLeavesNoFormats() {
    Page p(QStringLiteral("<p class=x>a &amp; b</p>\n<!-- c -->"));
    // The page must be coloured before switching off, or the zero counts below would prove
    // nothing.
    QVERIFY(formatCount(p.document) > 0);

    p.highlighter->setEnabled(false);
    // Switching off removes every existing format at once.
    QCOMPARE(formatCount(p.document), 0);
    QTextCursor cursor(&p.document);
    cursor.insertText(QStringLiteral("<b>typed while off</b>\n"));
    // Text typed while switched off is not coloured either.
    QCOMPARE(formatCount(p.document), 0);

    // On again: the whole text is coloured, what was typed meanwhile too, and
    // edits are coloured as they happen.
    p.highlighter->setEnabled(true);
    // The cursor typed at 0, so position 1 is the b of the <b> typed while off, now coloured.
    QCOMPARE(p.kindAt(1), QStringLiteral("tag"));
    QCOMPARE(p.kindAt(p.indexOf(QStringLiteral("c -->"))), QStringLiteral("comment"));
    cursor.setPosition(0);
    // This puts "typed", on the same line as the new <!--, inside a comment.
    cursor.insertText(QStringLiteral("<!--"));
    QCOMPARE(p.kindAt(p.indexOf(QStringLiteral("typed"))), QStringLiteral("comment"));
}

void tst_HtmlHighlighter::backgroundChangesColours() {
    Page p(QStringLiteral("<p class=x>"));
    const QColor onWhite = p.highlighter->format(HtmlToken::TagName).foreground().color();

    p.highlighter->setBackground(Qt::black);
    const QColor onBlack = p.highlighter->format(HtmlToken::TagName).foreground().color();
    QVERIFY(onBlack != onWhite);
    // The new tag colour meets the 3.0 contrast minimum on black.
    QVERIFY(contrastRatio(onBlack, Qt::black) >= 3.0);
    // The text already coloured takes the new colours.
    const auto ranges = p.document.firstBlock().layout()->formats();
    QVERIFY(!ranges.isEmpty());
    QCOMPARE(ranges.first().format.foreground().color(), onBlack);
}

void tst_HtmlHighlighter::colouringLeavesTextUnmodified() {
    // The document window marks a page modified on every change of its text:
    // colouring must not count as one, nor add undo steps.
    QTextDocument document;
    // Laid out as in Page, so the highlighter sees changes the way it would in a text box.
    document.documentLayout();
    document.setPlainText(QStringLiteral("<p class=x>text</p>\n<!-- c -->"));
    // Cleared after the text is set, so any later modification could only come from the
    // highlighter.
    document.setModified(false);
    // Counts every contentsChanged from here on; colouring must cause none.
    QSignalSpy changed(&document, &QTextDocument::contentsChanged);
    {
        // Unlike Page, the highlighter is attached to text that is already there, so it colours
        // existing text without any edit.
        auto* highlighter = new HtmlHighlighter(&document); // on a page already there
        QVERIFY(formatCount(document) > 0);
        // Each step below rewrites formats: a new background recolours, switching off clears, and
        // switching on colours again.
        highlighter->setBackground(Qt::black);
        highlighter->setEnabled(false);
        QCOMPARE(formatCount(document), 0);
        highlighter->setEnabled(true);
        QVERIFY(formatCount(document) > 0);
        QCoreApplication::processEvents(); // nothing left over for later either
        // Deleting the highlighter takes its formats with it.
        delete highlighter;
        QCOMPARE(formatCount(document), 0);
    }
    // These checks read the document after all the steps above: not modified, no undo steps and no
    // change signal.
    QVERIFY(!document.isModified());
    QCOMPARE(document.availableUndoSteps(), 0);
    QCOMPARE(changed.count(), 0);
}

namespace {

// One edit of a sequence: replace `removed` characters at `at` (clamped to
// the text) by `text`; with `turn`, one turn of the event loop follows, in
// which colouring left for later runs.
struct Edit {
    int at;
    int removed;
    QString text;
    // Whether a processEvents call follows this edit.
    bool turn;
};

// The first line whose formats or state differ from those of the same text
// coloured afresh, or -1.
int firstLineUnlikeFresh(const QTextDocument& edited) {
    // A separate laid-out document with the same text, coloured from scratch by a new highlighter.
    QTextDocument fresh;
    fresh.documentLayout();
    fresh.setPlainText(edited.toPlainText());
    // Must stay alive until the comparison ends, because deleting a highlighter removes its
    // formats.
    const HtmlHighlighter colours(&fresh);
    int line = 0;
    // Walks both documents in step. If one runs out of lines first, the missing line counts as a
    // difference.
    for (QTextBlock a = edited.begin(), b = fresh.begin(); a.isValid() || b.isValid();
         a = a.next(), b = b.next(), ++line) {
        // userState compares the state each line hands on to the next, and formats compares the
        // colouring itself; both must match.
        if (!a.isValid() || !b.isValid() || a.userState() != b.userState() ||
            a.layout()->formats() != b.layout()->formats())
            return line;
    }
    return -1;
}

QList<Edit> randomEdits(quint32 seed) {
    // Pieces that open or close tags, comments, quotes, scripts and references, plus newlines, so
    // edits often change the state carried to later lines.
    static const QStringList pieces = {
        QStringLiteral("<"),        QStringLiteral(">"),         QStringLiteral("<!--"),
        QStringLiteral("-->"),      QStringLiteral("\""),        QStringLiteral("'"),
        QStringLiteral("<script>"), QStringLiteral("</script>"), QStringLiteral("a <"),
        QStringLiteral("<p x="),    QStringLiteral("&amp;"),     QStringLiteral("\n"),
    };
    // Seeded, so each seed gives the same edits every run and a failing row can be replayed.
    QRandomGenerator random(seed);
    QList<Edit> edits;
    // bounded's upper limit is exclusive. That gives 2 to 7 edits at positions 0 to 399, and one
    // edit in four removes up to 39 characters.
    for (int i = 0, count = random.bounded(2, 8); i < count; ++i) {
        Edit edit{random.bounded(400),
                  random.bounded(4) == 0 ? random.bounded(40) : 0,
                  {},
                  random.bounded(3) == 0};
        // One edit in three pastes 100 to 299 short lines; the others insert a single piece.
        if (random.bounded(3) == 0)
            edit.text = QStringLiteral("F\n").repeated(random.bounded(100, 300));
        else
            edit.text = pieces[random.bounded(int(pieces.size()))];
        edits.append(edit);
    }
    return edits;
}

} // namespace

// Registers QList<Edit> as a metatype so it can be a test data column and be read with QFETCH.
Q_DECLARE_METATYPE(QList<Edit>)

void tst_HtmlHighlighter::editsEndAsFreshColouring_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<Edit>>("edits");

    // Two large pastes in one turn, the second above lines the first left
    // for later.
    const QString paste = QStringLiteral("F\n").repeated(190);
    // The page starts as a lone <. The first paste is followed by a loop turn; then "a <" at
    // position 2, the start of the second pasted line, and a second paste at 0 come with no turn
    // between them.
    QTest::newRow("second paste above the lines left for later")
        << QStringLiteral("<")
        << QList<Edit>{
               {0, 0, paste, true}, {2, 0, QStringLiteral("a <"), false}, {0, 0, paste, false}};
    // 300 reproducible sequences start from a page holding a tag, a comment and a script, so
    // random edits cut into each kind of state.
    for (quint32 seed = 1; seed <= 300; ++seed) {
        QTest::addRow("random edits, seed %u", seed)
            << QStringLiteral("<p class=\"a\">x</p>\n<!-- c -->\n<script>s</script>\n")
            << randomEdits(seed);
    }
}

void tst_HtmlHighlighter::editsEndAsFreshColouring() {
    QFETCH(QString, start);
    QFETCH(QList<Edit>, edits);
    Page p(start);
    for (const Edit& edit : edits) {
        QTextCursor cursor(&p.document);
        // characterCount includes the final paragraph separator, so last is the text's length;
        // both ends of the selection are clamped to it.
        const int last = p.document.characterCount() - 1;
        cursor.setPosition(std::min(edit.at, last));
        cursor.setPosition(std::min(edit.at + edit.removed, last), QTextCursor::KeepAnchor);
        cursor.insertText(edit.text);
        // Runs any colouring left for later between edits, as the event loop would.
        if (edit.turn)
            QCoreApplication::processEvents();
    }
    // Flushes any colouring still pending, so the document is compared in its final state.
    QCoreApplication::processEvents(); // what was left for later
    // -1 means every line's state and formats match those of a fresh colouring.
    QCOMPARE(firstLineUnlikeFresh(p.document), -1);
}

QTEST_MAIN(tst_HtmlHighlighter)
#include "tst_htmlhighlighter.moc"
