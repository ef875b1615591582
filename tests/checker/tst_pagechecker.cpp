/*
 * Tests checkPage through the check helper, which packs the text, encoding, byte order mark flag
 * and folder into a PageCheckInput. Most pages are Head + body + Foot, so the frame adds no
 * problems and a body line n is reported at BodyLine + n. The data-driven slots compare the first
 * problem's code, line, column, kind and range. Other slots check charset declarations against the
 * encoding, link lookup in a temporary folder and the Japanese message texts. The rest check that
 * huge, deeply nested or random input finishes in time with every range inside the text.
 */
#include "checker/pagechecker.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <tidy/tidy.h>

// A clean frame around the body of a test page: a doctype, a title and a
// declaration that agrees with UTF-8, so that each page shows one mistake.
namespace {

const QString Head = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"UTF-8\">"
                                    "<title>t</title></head>\n<body>\n");
const QString Foot = QStringLiteral("\n</body></html>\n");
constexpr int BodyLine = 4; // the first line of the body

// The defaults give a UTF-8 page with no byte order mark and an empty folder, which stands for an
// untitled page whose links are not looked up. The folder comes before bom here but after it in
// PageCheckInput.
QList<PageProblem> check(const QString& text, TextEncoding encoding = TextEncoding::Utf8,
                         const QString& folder = {}, bool bom = false) {
    return checkPage(PageCheckInput{text, encoding, bom, folder});
}

// Used only as failure output, one "line:column kind code message" row per problem, so that a
// failing QVERIFY2 shows everything found.
QString describe(const QList<PageProblem>& problems) {
    QStringList rows;
    for (const PageProblem& p : problems)
        rows << QStringLiteral("%1:%2 %3 %4 %5")
                    .arg(p.line)
                    .arg(p.column)
                    .arg(problemKindName(p.kind), p.code, p.message);
    return rows.join(u'\n');
}

} // namespace

class tst_PageChecker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneMistake_data();
    void oneMistake();
    void charsetRules_data();
    void charsetRules();
    void links();
    void rangesAndColumns();
    void japaneseMessages_data();
    void japaneseMessages();
    void badInput_data();
    void badInput();
    void randomBytes();
};

// Each body holds one mistake; the first problem found is that mistake, at
// the line (counted in the body) and column given.
void tst_PageChecker::oneMistake_data() {
    // line counts from the body's first line (0 is the first), while column is 1-based within the
    // page line.
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("code");

    // A zero line, column and kind with an empty code mean the page must give no problem at all.
    QTest::newRow("clean") << QStringLiteral("<p>日本語の<b>本文</b>です。</p>") << 0 << 0 << 0
                           << QString();
    QTest::newRow("crossed tags") << QStringLiteral("<p><b><i>x</b></i></p>") << 0 << 7
                                  << int(ProblemKind::Error) << QStringLiteral("NON_MATCHING_ENDTAG");
    // Column 1 is the "<" of the DIV left open; the problem points at its start tag, not the end
    // of the page.
    QTest::newRow("left open") << QStringLiteral("<div>\n<p>x</p>") << 0 << 1
                               << int(ProblemKind::Error) << QStringLiteral("MISSING_ENDTAG_FOR");
    // Column 3 is the "<" after the two spaces, so leading spaces count as columns.
    QTest::newRow("never opened") << QStringLiteral("<p>x</p>\n  </span>") << 1 << 3
                                  << int(ProblemKind::Error) << QStringLiteral("DISCARDING_UNEXPECTED");
    QTest::newRow("unknown element") << QStringLiteral("<p><foo>x</foo></p>") << 0 << 4
                                     << int(ProblemKind::Error) << QStringLiteral("UNKNOWN_ELEMENT");
    // The tab counts as one column, which puts the "<" of the IMG at column 5.
    QTest::newRow("img without alt") << QStringLiteral("<p>\t<img src=\"a.png\"></p>") << 0 << 5
                                     << int(ProblemKind::Error) << QStringLiteral("MISSING_ATTRIBUTE");
    // Column 1 here is the start of the P tag, not the second class attribute.
    QTest::newRow("duplicate attribute")
        << QStringLiteral("<p class=\"a\" class=\"b\">x</p>") << 0 << 1 << int(ProblemKind::Error)
        << QStringLiteral("REPEATED_ATTRIBUTE");
    // Counting "<", "p", ">", the three kanji, the emoji as one and the space gives 8, so the "&"
    // is column 9.
    QTest::newRow("unknown entity") << QStringLiteral("<p>日本語😀 &foo bar</p>") << 0 << 9
                                    << int(ProblemKind::Warning) << QStringLiteral("UNKNOWN_ENTITY");
    // The full-width checks point at the full-width character itself: here the space after "<a" is
    // column 6.
    QTest::newRow("full-width space in tag")
        << QStringLiteral("<p><a　href=\"x.html\">x</a></p>") << 0 << 6 << int(ProblemKind::Error)
        << ProblemCodes::FullWidthInTag;
    // "<p><a href" fills columns 1 to 10, so the full-width equals sign is 11; in the next row the
    // quote after "=" is 12.
    QTest::newRow("full-width equals") << QStringLiteral("<p><a href＝\"#\">x</a></p>") << 0 << 11
                                       << int(ProblemKind::Error) << ProblemCodes::FullWidthInTag;
    QTest::newRow("full-width quote") << QStringLiteral("<p><a href=”#”>x</a></p>") << 0 << 12
                                      << int(ProblemKind::Error) << ProblemCodes::FullWidthInTag;
    QTest::newRow("full-width >") << QStringLiteral("<p><b＞x</b></p>") << 0 << 6
                                  << int(ProblemKind::Error) << ProblemCodes::FullWidthInTag;
    QTest::newRow("full-width inside a quoted value is text")
        << QStringLiteral("<p title=\"全角　スペース＝“ok”\">x</p>") << 0 << 0 << 0 << QString();
    QTest::newRow("same id twice") << QStringLiteral("<p id=\"a\">x</p>\n<p id=\"a\">y</p>") << 1
                                   << 8 << int(ProblemKind::Error) << ProblemCodes::DuplicateId;
    // Column 13 is the "#" that starts the value; an unknown fragment is a warning, not an error.
    QTest::newRow("anchor missing") << QStringLiteral("<p><a href=\"#nowhere\">x</a></p>") << 0 << 13
                                    << int(ProblemKind::Warning) << ProblemCodes::MissingAnchor;
    // The "#top" link is accepted even though no anchor named top exists on the page.
    QTest::newRow("anchor present")
        << QStringLiteral("<p><a name=\"here\">x</a><a href=\"#here\">y</a><a href=\"#top\">z</a></p>")
        << 0 << 0 << 0 << QString();
    // oneMistake turns this row into a Shift_JIS page; the emoji sits at column 5.
    QTest::newRow("unencodable") << QStringLiteral("<p>x😀y</p>") << 0 << 5
                                 << int(ProblemKind::Warning) << ProblemCodes::Unencodable;
}

void tst_PageChecker::oneMistake() {
    QFETCH(QString, body);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, kind);
    QFETCH(QString, code);

    // The unencodable row is a Shift_JIS page.
    const bool sjis = code == ProblemCodes::Unencodable;
    QString page = Head + body + Foot;
    if (sjis)
        page.replace(QStringLiteral("UTF-8"), QStringLiteral("Shift_JIS"));
    const QList<PageProblem> problems =
        check(page, sjis ? TextEncoding::Cp932 : TextEncoding::Utf8);
    // An empty code means a clean page: any problem fails the row and lists them all.
    if (code.isEmpty()) {
        QVERIFY2(problems.isEmpty(), qPrintable(describe(problems)));
        return;
    }
    QVERIFY2(!problems.isEmpty(), "no problem found");
    const PageProblem& first = problems.first();
    QCOMPARE(first.code, code);
    // first.line counts from the top of the page, hence BodyLine plus the body-relative line.
    QCOMPARE(first.line, BodyLine + line);
    QCOMPARE(first.column, column);
    QCOMPARE(int(first.kind), kind);
    QVERIFY(!first.message.isEmpty());
    QVERIFY2(first.length > 0, "an empty range shows no mark");
    // A full-width mistake is said once, not again by the parser.
    if (code == ProblemCodes::FullWidthInTag) {
        // Other problems on the mistake's line are allowed only if they repeat its code, are
        // missing-end-tag codes or are DISCARDING_UNEXPECTED; any other parser report there means
        // the mistake was reported twice.
        for (const PageProblem& p : problems)
            QVERIFY2(p.line != first.line || p.code == code || p.code.startsWith(u"MISSING_END") ||
                         p.code == u"DISCARDING_UNEXPECTED",
                     qPrintable(describe(problems)));
    }
}

void tst_PageChecker::charsetRules_data() {
    QTest::addColumn<QString>("head");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<QString>("code"); // empty: no charset problem

    QTest::newRow("agrees") << QStringLiteral("<meta charset=\"Shift_JIS\">")
                            << int(TextEncoding::Cp932) << false << QString();
    // x-sjis is accepted as a name for Shift_JIS, so a Cp932 page declaring it has no problem.
    QTest::newRow("alias agrees") << QStringLiteral(
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=x-sjis\">")
                                  << int(TextEncoding::Cp932) << false << QString();
    QTest::newRow("says Shift_JIS on UTF-8")
        << QStringLiteral("<meta charset=\"Shift_JIS\">") << int(TextEncoding::Utf8) << false
        << ProblemCodes::CharsetMismatch;
    // With a byte order mark, a UTF-8 page's contrary declaration is not reported.
    QTest::newRow("a BOM decides") << QStringLiteral("<meta charset=\"Shift_JIS\">")
                                   << int(TextEncoding::Utf8) << true << QString();
    // An undeclared page is reported for the three Japanese encodings but not for UTF-8, as the
    // last row shows.
    QTest::newRow("Shift_JIS declares nothing")
        << QString() << int(TextEncoding::Cp932) << false << ProblemCodes::CharsetMissing;
    QTest::newRow("EUC-JP declares nothing")
        << QString() << int(TextEncoding::EucJp) << false << ProblemCodes::CharsetMissing;
    QTest::newRow("ISO-2022-JP declares nothing")
        << QString() << int(TextEncoding::Iso2022Jp) << false << ProblemCodes::CharsetMissing;
    QTest::newRow("UTF-8 declares nothing")
        << QString() << int(TextEncoding::Utf8) << false << QString();
}

void tst_PageChecker::charsetRules() {
    QFETCH(QString, head);
    QFETCH(int, encoding);
    QFETCH(bool, bom);
    QFETCH(QString, code);

    const QString page = QStringLiteral("<!DOCTYPE html>\n<html><head>%1<title>t</title></head>\n"
                                        "<body><p>本文</p></body></html>\n")
                             .arg(head);
    const QList<PageProblem> problems = check(page, TextEncoding(encoding), {}, bom);
    if (code.isEmpty()) {
        QVERIFY2(problems.isEmpty(), qPrintable(describe(problems)));
        return;
    }
    // Exactly one problem: the charset check must not add parser problems for the same page.
    QCOMPARE(problems.size(), 1);
    QCOMPARE(problems[0].code, code);
    QCOMPARE(problems[0].line, 2);
    if (code == ProblemCodes::CharsetMismatch) {
        // "<html><head><meta charset=\"" is 27 characters, so the name starts at column 28 and its
        // 9 characters are "Shift_JIS".
        QCOMPARE(problems[0].column, 28); // the name in the declaration
        QCOMPARE(problems[0].length, 9);
        QVERIFY(problems[0].message.contains(u"UTF-8"));
    } else {
        // "<html>" is 6 characters, so the "<" of the HEAD tag is column 7.
        QCOMPARE(problems[0].column, 7); // the HEAD tag
        QVERIFY(problems[0].message.contains(u"<META charset="));
    }
}

// Links are looked up beside the saved page, never for an untitled one, and
// never for addresses that are not files.
void tst_PageChecker::links() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("img")));
    // The file is created empty; only its presence in the folder matters.
    QFile there(folder.filePath(QStringLiteral("img/ある.png")));
    QVERIFY(there.open(QIODevice::WriteOnly));
    there.close();

    // Seven references are written, and only the last is expected to be reported: the files in
    // img, the web and mail addresses, "/root.html" and "img/?q=1" all give nothing.
    const QString body = QStringLiteral(
        "<p><img src=\"img/ある.png\" alt=\"\"><img src=\"img/%E3%81%82%E3%82%8B.png\" alt=\"\">\n"
        "<a href=\"http://example.org/none.html\">a</a><a href=\"mailto:x@example.org\">b</a>\n"
        "<a href=\"/root.html\">c</a><a href=\"img/?q=1\">d</a>\n"
        "<a href=\"none.html#part\">e</a></p>");
    const QString page = Head + body + Foot;

    QList<PageProblem> problems = check(page, TextEncoding::Utf8, folder.path());
    QVERIFY2(problems.size() == 1, qPrintable(describe(problems)));
    QCOMPARE(problems[0].code, ProblemCodes::MissingFile);
    // The fourth body line holds the broken link; "<a href=\"" fills columns 1 to 9, so the value
    // starts at column 10.
    QCOMPARE(problems[0].line, BodyLine + 3);
    QCOMPARE(problems[0].column, 10);
    // The range covers the whole value, fragment included, even though the message names only the
    // file.
    QCOMPARE(problems[0].length, QStringLiteral("none.html#part").size());
    QVERIFY(problems[0].message.contains(u"none.html"));

    QVERIFY2(check(page).isEmpty(), "an untitled page's links are not looked up");
}

// Ranges cover what is wrong: a tag, a character reference, a surrogate pair
// whole; columns count a surrogate pair and a tab as one.
void tst_PageChecker::rangesAndColumns() {
    // "<p>" is columns 1 to 3, the tab is 4 and the emoji 5, so "<foo>" starts at column 6. Its
    // position and length are UTF-16 offsets into the page, which is why mid() gives back the tag.
    const QString page = Head + QStringLiteral("<p>\t😀<foo>x</p>") + Foot;
    const QList<PageProblem> problems = check(page);
    QVERIFY(!problems.isEmpty());
    const PageProblem& unknown = problems.first();
    QCOMPARE(unknown.code, QStringLiteral("UNKNOWN_ELEMENT"));
    QCOMPARE(unknown.column, 6);
    QCOMPARE(page.mid(unknown.position, unknown.length), QStringLiteral("<foo>"));

    // A NUL would end the parser's input: what follows is still checked.
    const QString withNul = Head + QStringLiteral("<p>a") + QChar(u'\0') +
                            QStringLiteral("b</p>\n<p><foo>x</p>") + Foot;
    const QList<PageProblem> afterNul = check(withNul);
    // The unknown element on the line after the NUL must still be found there.
    QVERIFY2(std::any_of(afterNul.begin(), afterNul.end(),
                         [](const PageProblem& p) {
                             return p.code == u"UNKNOWN_ELEMENT" && p.line == BodyLine + 1;
                         }),
             qPrintable(describe(afterNul)));
}

void tst_PageChecker::japaneseMessages_data() {
    // The codes are the parser's own message codes from tidy.h; the arguments fill its message,
    // and the expected text is the Japanese one.
    QTest::addColumn<uint>("code");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing end tag") << uint(MISSING_ENDTAG_FOR) << QStringList{u"div"_qs}
                                     << QStringLiteral("<div> が閉じられていません（</div> がありません）。");
    QTest::newRow("missing before") << uint(MISSING_ENDTAG_BEFORE)
                                    << QStringList{u"span"_qs, u"<p>"_qs}
                                    << QStringLiteral("<p> の前に </span> がありません。");
    QTest::newRow("unknown element") << uint(UNKNOWN_ELEMENT) << QStringList{u"<foo>"_qs}
                                     << QStringLiteral("<foo> は HTML の要素ではありません。");
    QTest::newRow("missing attribute") << uint(MISSING_ATTRIBUTE)
                                       << QStringList{u"<img>"_qs, u"alt"_qs}
                                       << QStringLiteral("<img> に必要な属性「alt」がありません。");
    QTest::newRow("repeated attribute")
        << uint(REPEATED_ATTRIBUTE) << QStringList{u"<p>"_qs, u"a"_qs, u"class"_qs}
        << QStringLiteral("<p> の属性「class」が二度書かれています。");
    QTest::newRow("unexpected end tag") << uint(UNEXPECTED_ENDTAG) << QStringList{u"b"_qs}
                                        << QStringLiteral("</b> に対応する開始タグがありません。");
    QTest::newRow("ampersand") << uint(UNESCAPED_AMPERSAND) << QStringList{}
                               << QStringLiteral("「&」は「&amp;」と書いてください。");
    // An argument that contains "%2" appears as written and is not replaced by the next argument.
    QTest::newRow("argument holding %2") << uint(MISSING_ATTRIBUTE)
                                         << QStringList{u"<x%2>"_qs, u"y"_qs}
                                         << QStringLiteral("<x%2> に必要な属性「y」がありません。");
    // A code with no Japanese text gives an empty text.
    QTest::newRow("no text of ours") << uint(OPTION_REMOVED) << QStringList{} << QString();
}

void tst_PageChecker::japaneseMessages() {
    QFETCH(uint, code);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QCOMPARE(japaneseTidyMessage(code, arguments).text, message);
}

// The inputs that made the parser work for seconds or could stop it early:
// each check ends quickly and reports what it found.
void tst_PageChecker::badInput_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expectedCode");

    // Deep nesting must neither take long nor stop the check before the missing end tags are
    // reported.
    QTest::newRow("10000 nested DIVs")
        << Head + QStringLiteral("<div>").repeated(10000) + QStringLiteral("x") + Foot
        << QStringLiteral("MISSING_ENDTAG_FOR");
    // A very long tag is reported as TagTooLong rather than left to the parser.
    QTest::newRow("a tag 65000 characters long")
        << Head + QStringLiteral("<p ") + QString(65000, u'a') + QStringLiteral(">x</p>") + Foot
        << ProblemCodes::TagTooLong;
    // A start tag that runs on through thousands of words without a ">" is also reported as too
    // long.
    QTest::newRow("a forgotten > before words")
        << Head + QStringLiteral("<p class=\"x\"") + QStringLiteral("word ").repeated(13000) + Foot
        << ProblemCodes::TagTooLong;
    QTest::newRow("NUL characters") << Head + QString(100, QChar(u'\0')) + QStringLiteral("<foo>") + Foot
                                    << QStringLiteral("UNKNOWN_ELEMENT");
    // No Foot: the page ends inside the quoted value, which must be reported as an end of file in
    // an attribute.
    QTest::newRow("unclosed quote to the end")
        << Head + QStringLiteral("<p title=\"") + QStringLiteral("abc <b>x</b>\n").repeated(3000)
        << QStringLiteral("UNEXPECTED_END_OF_FILE_ATTR");
}

void tst_PageChecker::badInput() {
    QFETCH(QString, page);
    QFETCH(QString, expectedCode);
    QElapsedTimer timer;
    timer.start();
    const QList<PageProblem> problems = check(page);
    // Generous for a loaded machine; without the shortening the long tag
    // alone took over a second of processor time.
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!problems.isEmpty());
    QVERIFY2(std::any_of(problems.begin(), problems.end(),
                         [&](const PageProblem& p) { return p.code == expectedCode; }),
             qPrintable(describe(problems.mid(0, 20))));
    // Even the 10000 open DIVs must give a list of bounded size.
    QVERIFY(problems.size() <= 1001 + 10);
    for (const PageProblem& p : problems) {
        // Every range must lie inside the page and every line and column be 1-based, however the
        // input broke the parser.
        QVERIFY(p.position >= 0 && p.position + p.length <= page.size());
        QVERIFY(p.line >= 1 && p.column >= 1);
    }
}

// Random bytes read as a page of any encoding never break the checker, and
// every problem points inside the text.
void tst_PageChecker::randomBytes() {
    // A fixed seed gives the same bytes each run, so a failure can be repeated.
    QRandomGenerator random(20261213);
    const QList<TextEncoding> encodings{TextEncoding::Cp932, TextEncoding::Utf8,
                                        TextEncoding::EucJp, TextEncoding::Iso2022Jp};
    for (int round = 0; round < 8; ++round) {
        // The first round is 65000 fully random bytes; the other seven are 4000 bytes each.
        QByteArray bytes(round == 0 ? 65000 : 4000, Qt::Uninitialized);
        for (char& b : bytes) {
            // Rounds after the first lean on markup characters.
            const quint32 r = random.generate();
            // In the later rounds about one byte in three (r % 3 == 0) is picked by r % 12 from
            // the twelve markup characters; the rest, and every byte of round 0, come from bits 8
            // to 15 of r.
            b = round > 0 && r % 3 == 0 ? "<>/=\"' &#!-\n"[r % 12] : char(r >> 8);
        }
        // fromUtf8 replaces invalid byte sequences, so the checker always gets a valid QString
        // whatever the bytes were.
        const QString text = QString::fromUtf8(bytes);
        const QList<PageProblem> problems =
            check(text, encodings[round % encodings.size()], QDir::tempPath());
        for (const PageProblem& p : problems) {
            QVERIFY(p.position >= 0 && p.position + p.length <= text.size());
            QVERIFY(p.line >= 1 && p.column >= 1);
            QVERIFY(!p.message.isEmpty());
        }
    }
}

// No widget is built here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_PageChecker)
#include "tst_pagechecker.moc"
