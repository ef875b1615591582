/*
 * Checks the find-and-replace functions with table-driven QTest cases: each _data method fills
 * named columns with rows, and its partner fetches one row and calls the function under test.
 * findNext feeds one FindState through a run of presses, carrying the match it found into the next
 * call, so LastFoundStart and FindTextChanged are checked as they change. replaceAll checks both
 * the applied result and the single edit range it reports. invalidPattern checks that the same
 * search text is accepted as plain text and rejected as an expression.
 */
#include "editing/findnext.h"
#include "editing/textreplace.h"

#include <QTest>

namespace {

// One press of find next, optionally after moving the caret; the selection
// expected afterwards, start -1 when nothing is found (the selection stays).
struct Press {
    // When 0 or more, the selection collapses to this offset before the press, as a click would;
    // -1 keeps the selection the previous press left.
    int caret = -1;
    // Start of the match expected from this press; -1 means FindNext must return nothing and the
    // selection stays where it was.
    int start = -1;
    int length = 0;
};
using Presses = QList<Press>;

// A press that leaves the caret alone.
Press at(int start, int length) {
    return {-1, start, length};
}
// A press made after the caret is first moved to caret.
Press caretThen(int caret, int start, int length) {
    return {caret, start, length};
}
// All defaults: caret -1 and start -1, so it means a press that finds nothing without moving the
// caret.
const Press notFound{};

} // namespace

// Registers the types so addColumn and QFETCH can carry them as row data.
Q_DECLARE_METATYPE(Presses)
Q_DECLARE_METATYPE(FindDirection)

class tst_FindNext : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findNext_data();
    void findNext();
    void notFoundMessage_data();
    void notFoundMessage();
    void replaceAll_data();
    void replaceAll();
    void replacementForSelection_data();
    void replacementForSelection();
    void invalidPattern();
};

void tst_FindNext::findNext_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("findText");
    QTest::addColumn<FindDirection>("direction");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<Presses>("presses");

    const auto down = FindDirection::Forward;
    const auto up = FindDirection::Backward;

    // After the match at 3 the search finds nothing, and a further press still finds nothing, so
    // it never wraps round to the start.
    QTest::newRow("forward to the end, no wrap")
        << "abcabc" << 0 << 0 << "abc" << down << false << false
        << Presses{at(0, 3), at(3, 3), notFound, notFound};
    // Each repeated press looks one past the previous match start, so "aaaa" yields 0, 1 and 2
    // before 3 leaves too little room.
    QTest::newRow("overlapping matches in turn")
        << "aaaa" << 0 << 0 << "aa" << down << false << false
        << Presses{at(0, 2), at(1, 2), at(2, 2), notFound};
    // The selection 1..4 already holds "abc" and the first press returns it instead of stepping
    // past it.
    QTest::newRow("a selection equal to the text is found first")
        << "xabcabc" << 1 << 3 << "abc" << down << false << false << Presses{at(1, 3), at(4, 3)};
    QTest::newRow("letter case ignored")
        << "xabc" << 0 << 0 << "ABC" << down << false << false << Presses{at(1, 3)};
    QTest::newRow("letter case must match")
        << "xabc" << 0 << 0 << "ABC" << down << true << false << Presses{notFound};
    QTest::newRow("full-width letters fold too")
        << "ｘａｂｃ" << 0 << 0 << "ＡＢＣ" << down << false << false << Presses{at(1, 3)};
    // Moving the caret to 2 makes the next press search from 2 itself, finding 2,2; without the
    // move it would have given 1,2.
    QTest::newRow("caret moved between two presses: no repeat step")
        << "aaaa" << 0 << 0 << "aa" << down << false << false
        << Presses{at(0, 2), caretThen(2, 2, 2), notFound};

    // "d" sits at 3 and ends at the caret at 4, which is enough for a backward search to take it.
    QTest::newRow("backward finds a match ending at the caret")
        << "abcde" << 4 << 0 << "d" << up << false << false << Presses{at(3, 1), notFound};
    QTest::newRow("backward from the caret")
        << "abcde" << 4 << 0 << "b" << up << false << false << Presses{at(1, 1), notFound};
    QTest::newRow("backward in turn, then not found after a match at 0")
        << "abcabc" << 6 << 0 << "abc" << up << false << false
        << Presses{at(3, 3), at(0, 3), notFound};
    // Nothing lies before offset 0, so the first backward press already finds nothing.
    QTest::newRow("backward with the caret at 0")
        << "abc" << 0 << 0 << "a" << up << false << false << Presses{notFound};
    QTest::newRow("backward with the caret at 1")
        << "abc" << 1 << 0 << "a" << up << false << false << Presses{at(0, 1)};
    // From the caret at 4 each press moves one start back: 2, 1, then 0.
    QTest::newRow("backward overlapping") << "aaaa" << 4 << 0 << "aa" << up << false << false
                                          << Presses{at(2, 2), at(1, 2), at(0, 2), notFound};

    QTest::newRow("expression forward") << "a1b22c" << 0 << 0 << "\\d+" << down << false << true
                                        << Presses{at(1, 1), at(3, 2), at(4, 1), notFound};
    // Backward from 7 the starts are 5 ("ab"), 2 ("by") and 1 ("ab"); "x" at 0 fits neither
    // branch, so the fourth press finds nothing.
    QTest::newRow("expression backward, overlapping starts")
        << "xaby ab" << 7 << 0 << "a.|b." << up << false << true
        << Presses{at(5, 2), at(2, 2), at(1, 2), notFound};
    // ^ and $ match at line ends and case is ignored, so "ABC" at 2 and "abc" at 6 both match.
    QTest::newRow("expression ignoring case, lines anchored")
        << "x\nABC\nabc" << 0 << 0 << "^abc$" << down << false << true
        << Presses{at(2, 3), at(6, 3), notFound};
    // The emoji takes two UTF-16 units, so each match is three units long and the second starts at
    // 3.
    QTest::newRow("expression after a surrogate pair")
        << "😀a😀a" << 0 << 0 << "😀a" << down << false << true
        << Presses{at(0, 3), at(3, 3), notFound};
}

void tst_FindNext::findNext() {
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, findText);
    QFETCH(FindDirection, direction);
    QFETCH(bool, matchCase);
    QFETCH(bool, regex);
    QFETCH(Presses, presses);

    FindState state;
    state.FindText = findText;
    state.direction = direction;
    state.MatchCase = matchCase;
    state.RegularExpression = regex;
    state.FindTextChanged = true; // the dialog has just been opened

    // Tracks the current selection; only its start is passed to FindNext.
    TextMatch selection{selStart, selLength};
    for (qsizetype i = 0; i < presses.size(); ++i) {
        const Press& press = presses[i];
        if (press.caret >= 0)
            selection = TextMatch{press.caret, 0};
        // FindNext reads and updates state, which is why the same state object is kept across
        // presses.
        const std::optional<TextMatch> found = FindNext(text, selection.start, state);
        const QByteArray where = "press " + QByteArray::number(i + 1);
        if (press.start < 0) {
            QVERIFY2(!found, where);
        } else {
            QVERIFY2(found, where);
            QCOMPARE(*found, (TextMatch{press.start, press.length}));
            selection = *found;
        }
        // After every press LastFoundStart follows the selection: set to the match when found,
        // left unchanged when not.
        QCOMPARE(state.LastFoundStart, selection.start);
        QVERIFY(!state.FindTextChanged);
    }
}

void tst_FindNext::notFoundMessage_data() {
    QTest::addColumn<QString>("findText");
    QTest::addColumn<QString>("expected");

    // Text that follows the quoted search text after a CRLF.
    const QString tail = QStringLiteral("\r\nが見つかりません。");
    // The quoted "abc" takes 5 columns and 47 spaces pad it to 52.
    QTest::newRow("padded to 52 columns") << "abc"
                                          << "\"abc\"" + QString(47, u' ') + tail;
    // Three double-width characters make 6 columns, 8 with the quotes, so 44 spaces reach 52.
    QTest::newRow("double-width characters count two") << "日本語"
                                                       << "\"日本語\"" + QString(44, u' ') + tail;
    // Sixty columns are too many: 47 characters and the three dots fill 50, and with the quotes
    // 52, so no padding follows.
    QTest::newRow("60 characters cut to 50 columns")
        << QString(60, u'x') << u'"' + QString(47, u'x') + "...\"" + tail;
    // Fifty columns fit exactly, so no dots are added and the text is not padded.
    QTest::newRow("exactly 50 columns stay whole")
        << QString(50, u'x') << u'"' + QString(50, u'x') + u'"' + tail;
}

void tst_FindNext::notFoundMessage() {
    QFETCH(QString, findText);
    QFETCH(QString, expected);
    QCOMPARE(::notFoundMessage(findText), expected);
}

void tst_FindNext::replaceAll_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("findText");
    QTest::addColumn<QString>("replaceText");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("count");

    QTest::newRow("every match") << "<b>x</b><B>y</B>"
                                 << "b>"
                                 << "strong>" << false << false
                                 << "<strong>x</strong><strong>y</strong>" << 4;
    QTest::newRow("letter case must match") << "<b>x</b><B>y</B>"
                                            << "b>"
                                            << "i>" << true << false << "<i>x</i><B>y</B>" << 2;
    // Scanning resumes after each match, so "aaaaa" gives matches at 0 and 2 and leaves the last
    // "a".
    QTest::newRow("matches do not overlap") << "aaaaa"
                                            << "aa"
                                            << "b" << false << false << "bba" << 2;
    // The inserted "aa" is not searched again, so each "a" is replaced once.
    QTest::newRow("replacement holding the search text") << "a-a"
                                                         << "a"
                                                         << "aa" << false << false << "aa-aa" << 2;
    QTest::newRow("deleting") << "a, b, c"
                              << ", "
                              << "" << false << false << "abc" << 2;
    QTest::newRow("nothing found") << "abc"
                                   << "x"
                                   << "y" << false << false << "abc" << 0;
    // An empty search text counts no match and leaves the text unchanged.
    QTest::newRow("empty search text") << "abc"
                                       << ""
                                       << "y" << false << false << "abc" << 0;
    QTest::newRow("across lines") << "a\nb\nc"
                                  << "\nb"
                                  << "B" << false << false << "aB\nc" << 1;
    // With case ignored, \1 in the pattern matches the closing tag in the same case as the opening
    // one, and \1 in the replacement keeps that case.
    QTest::newRow("expression with groups") << "<TD>1</TD><td>2</td>"
                                            << "<(td)>(\\d)</\\1>"
                                            << "<\\1 ALIGN=RIGHT>\\2</\\1>" << false << true
                                            << "<TD ALIGN=RIGHT>1</TD><td ALIGN=RIGHT>2</td>" << 2;
    QTest::newRow("expression: whole match, backslash, line end")
        << "ab"
        << "[ab]"
        << "(\\0\\\\)\\n"
        << false << true << "(a\\)\n(b\\)\n"
        << 2;
    // x* matches empty text at 0, 1 and 2, so three dashes go in around the letters.
    QTest::newRow("expression matching empty text") << "ab"
                                                    << "x*"
                                                    << "-" << false << true << "-a-b-" << 3;
    // ^ matches at the start of each of the two lines.
    QTest::newRow("expression lines") << "a\nb"
                                      << "^"
                                      << "> " << false << true << "> a\n> b" << 2;
}

void tst_FindNext::replaceAll() {
    QFETCH(QString, text);
    QFETCH(QString, findText);
    QFETCH(QString, replaceText);
    QFETCH(bool, matchCase);
    QFETCH(bool, regex);
    QFETCH(QString, expected);
    QFETCH(int, count);

    FindState state;
    state.FindText = findText;
    state.ReplaceText = replaceText;
    state.MatchCase = matchCase;
    state.RegularExpression = regex;
    const ReplaceAllResult result = ::replaceAll(text, state);
    // applyTo rebuilds the whole text from the original and the reported edit.
    QCOMPARE(result.applyTo(text), expected);
    QCOMPARE(result.count, count);
    if (count > 0) {
        // The edit covers the first to the last match and nothing beyond.
        QCOMPARE(text.left(result.from) + result.replacement + text.mid(result.to), expected);
        // A search from result.from finds a match starting right there, so the edit range begins
        // at the first match.
        QVERIFY(matchFrom(text, result.from, false, state)->start == result.from);
    }
}

void tst_FindNext::replacementForSelection_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("findText");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<QString>("expected"); // "-" when the selection is no match

    // Plain text with case ignored: the selection "abc" equals the match, so the plain replacement
    // "R" comes back.
    QTest::newRow("selected match") << "xabcx" << 1 << 3 << "ABC" << false << false << "R";
    QTest::newRow("case must match") << "xabcx" << 1 << 3 << "ABC" << true << false << "-";
    QTest::newRow("part of a match") << "xabcx" << 1 << 2 << "abc" << false << false << "-";
    QTest::newRow("nothing selected") << "xabcx" << 1 << 0 << "abc" << false << false << "-";
    // The replacement R\2\1 swaps the two groups, so the selected "12" yields "R21".
    QTest::newRow("expression, whole selection")
        << "x12x" << 1 << 2 << "(\\d)(\\d)" << false << true << "R21";
    // \d+ would match "123", longer than the selected "12", so the selection is not a match.
    QTest::newRow("expression, longer than the selection")
        << "x123x" << 1 << 2 << "\\d+" << false << true << "-";
    // The look-behind sees the "1" before the selection, so "2" matches; the result R2 holds only
    // the first group.
    QTest::newRow("expression with look-behind sees the text before")
        << "x12x" << 2 << 1 << "(?<=1)(\\d)" << false << true << "R2";
    // The search reports "B\K" as an empty match at 1, so the empty selection at 1 counts as a
    // match.
    QTest::newRow("expression dropping its start with \\K, as the search selected it")
        << "B" << 1 << 0 << "B\\K" << false << true << "R";
    // The whole "B" at 0 is never reported by the search because \K drops it, so it gives no
    // replacement.
    QTest::newRow("\\K, a selection the search never makes")
        << "BB" << 0 << 1 << "B\\K" << false << true << "-";
    // The reported match is "12" at 2, while the groups still hold "a" and "1" from before \K,
    // giving "R1a".
    QTest::newRow("\\K keeping the groups of its match")
        << "ab12" << 2 << 2 << "(\\w)\\w\\K(\\d)\\d" << false << true << "R1a";
}

void tst_FindNext::replacementForSelection() {
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, findText);
    QFETCH(bool, matchCase);
    QFETCH(bool, regex);
    QFETCH(QString, expected);

    FindState state;
    state.FindText = findText;
    // In expression mode the replacement swaps groups 1 and 2, which the expression rows rely on.
    state.ReplaceText = regex ? QStringLiteral("R\\2\\1") : QStringLiteral("R");
    state.MatchCase = matchCase;
    state.RegularExpression = regex;
    const std::optional<QString> replacement =
        ::replacementForSelection(text, start, length, state);
    // A missing replacement is compared as "-".
    QCOMPARE(replacement.value_or(QStringLiteral("-")), expected);
}

void tst_FindNext::invalidPattern() {
    FindState state;
    state.FindText = QStringLiteral("<(TD");
    state.ReplaceText = QStringLiteral("x");
    QVERIFY(patternError(state).isEmpty()); // as plain text it is fine
    // Taken as plain text, "<(TD" is found at 1 with length 4.
    QCOMPARE(FindNext(QStringLiteral("a<(TD"), 0, state), (TextMatch{1, 4}));

    state.RegularExpression = true;
    // The error text is QRegularExpression's own message for the same pattern.
    QCOMPARE(patternError(state), QRegularExpression(state.FindText).errorString());
    QVERIFY(!patternError(state).isEmpty());
    // With an invalid expression replaceAll counts nothing and FindNext finds nothing.
    QCOMPARE(::replaceAll(QStringLiteral("<(TD"), state).count, 0);
    QVERIFY(!FindNext(QStringLiteral("<(TD"), 0, state));
}

QTEST_GUILESS_MAIN(tst_FindNext)
#include "tst_findnext.moc"
