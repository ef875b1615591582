/*
 * Qt Test cases for the text codec feed bytes through decodeText or decodeTextAs and check the
 * detected encoding, byte order mark, line end and raw-byte flags. They then push the decoded text
 * back through encodeText and most expect the original bytes. Most slots are data-driven: a _data
 * method fills a table whose columns the matching test fetches by name and type. Other slots cover
 * charset declarations in HTML and XML, whether a declaration agrees with a format, the status
 * label, look-alike character mapping, characters that cannot be encoded and stored FileCodes.
 * Fixtures come from the test data directory, and a missing one stops the whole run.
 */
#include "encoding/charsetdeclaration.h"
#include "encoding/charsetfilecodes.h"
#include "encoding/textcodec.h"

#include <QFile>
#include <QTest>

// TextEncoding, LineEnd and TextFormat are used as QTest columns and QFETCH targets, so they must
// be registered with the meta-type system before addColumn can take them.
Q_DECLARE_METATYPE(TextEncoding)
Q_DECLARE_METATYPE(LineEnd)
Q_DECLARE_METATYPE(TextFormat)

namespace {

// Reads a whole fixture from the VELMORA_TEST_DATA directory. qFatal aborts the run, so a missing
// file cannot pass as empty bytes that some rows would happily compare against.
QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(VELMORA_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Returns the character rawByteCharacter gives for a byte that was kept as-is, as a one-character
// QString. Expected texts can then be built with +, as in raw(0x80) + raw(0xA0).
QString raw(uchar byte) {
    return QString(rawByteCharacter(byte));
}

// The same Japanese page in every encoding the editor reads.
struct EncodedPage {
    // Fixture file name relative to the test data directory; it is also used as the QTest row
    // name.
    const char* file;
    // The encoding detection is expected to report for this file.
    TextEncoding encoding;
    // Whether the file starts with a byte order mark. The decoder must report it in format.bom and
    // the encoder must write it back.
    bool bom;
};
// Shared by fixtureRoundTrip_data and decodedCharacters. Every entry must decode to the same text,
// so a new encoding here needs a fixture with exactly that content.
constexpr EncodedPage EncodedPages[] = {
    {"page-cp932.html", TextEncoding::Cp932, false},
    {"page-eucjp.html", TextEncoding::EucJp, false},
    {"page-iso2022jp.html", TextEncoding::Iso2022Jp, false},
    {"page-utf8.html", TextEncoding::Utf8, false},
    {"page-utf8-bom.html", TextEncoding::Utf8, true},
    {"page-utf16le-bom.html", TextEncoding::Utf16Le, true},
    {"page-utf16be-bom.html", TextEncoding::Utf16Be, true},
};

} // namespace

// Each private slot is one test. A slot ending in _data fills the table for the slot of the same
// name, and QTest runs that slot once per row.
class tst_TextCodec : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fixtureRoundTrip_data();
    void fixtureRoundTrip();
    void decodedCharacters();
    void nulByteIsNotText_data();
    void nulByteIsNotText();
    void detection_data();
    void detection();
    void fileCodesKept_data();
    void fileCodesKept();
    void reopenInEncoding_data();
    void reopenInEncoding();
    void reopenInChosenByteOrder_data();
    void reopenInChosenByteOrder();
    void charsetDeclaration_data();
    void charsetDeclaration();
    void declarationAgreement_data();
    void declarationAgreement();
    void formatLabel_data();
    void formatLabel();
    void wavedashFamily_data();
    void wavedashFamily();
    void unencodable_data();
    void unencodable();
    void finalLineEnd_data();
    void finalLineEnd();
    void fileCodesStored();
    void damagedFileCodes_data();
    void damagedFileCodes();
};

// Each row names a fixture and the format detection should find. hasRawBytes is true only for the
// fixture holding bytes invalid in its encoding; that file still round-trips because those bytes
// are kept raw.
void tst_TextCodec::fixtureRoundTrip_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<LineEnd>("lineEnd");
    QTest::addColumn<bool>("hasRawBytes");

    QTest::newRow("cp932") << "cp932-page.html" << TextEncoding::Cp932 << false << LineEnd::CrLf
                           << false;
    QTest::newRow("utf-8") << "utf8-nobom.html" << TextEncoding::Utf8 << false << LineEnd::CrLf
                           << false;
    QTest::newRow("utf-8 bom") << "utf8-bom.html" << TextEncoding::Utf8 << true << LineEnd::CrLf
                               << false;
    QTest::newRow("lf only") << "lf-only.html" << TextEncoding::Cp932 << false << LineEnd::Lf
                             << false;
    QTest::newRow("invalid bytes")
        << "invalid-bytes.html" << TextEncoding::Cp932 << false << LineEnd::CrLf << true;
    // Appends the seven shared pages, all expected with CRLF and no raw bytes.
    for (const EncodedPage& page : EncodedPages)
        QTest::newRow(page.file) << page.file << page.encoding << page.bom << LineEnd::CrLf
                                 << false;
}

void tst_TextCodec::fixtureRoundTrip() {
    QFETCH(QString, file);
    QFETCH(TextEncoding, encoding);
    QFETCH(bool, bom);
    QFETCH(LineEnd, lineEnd);
    QFETCH(bool, hasRawBytes);

    // Fixtures are compared as whole byte arrays, so any change to a fixture file changes what is
    // tested.
    const QByteArray bytes = fixture(file);
    const DecodedText decoded = decodeText(bytes);
    QVERIFY(!decoded.isBinary);
    QCOMPARE(decoded.format.encoding, encoding);
    QCOMPARE(decoded.format.bom, bom);
    QCOMPARE(decoded.format.lineEnd, lineEnd);
    QCOMPARE(decoded.hasRawBytes, hasRawBytes);
    QVERIFY(decoded.roundTrips);
    // Decoded text holds LF only. CR and CRLF are folded into LF, and the file's own ending lives
    // in format.lineEnd.
    QVERIFY(!decoded.text.contains(u'\r'));

    // Encoding with the detected format must give the file back byte for byte, mark and line ends
    // included.
    const EncodedText encoded = encodeText(decoded.text, decoded.format);
    QVERIFY(encoded.ok());
    QCOMPARE(encoded.bytes, bytes);
}

// Checks the characters themselves, not just the round trip. Each snippet must appear in the
// decoded CP932 page: half-width katakana, circled numbers and other symbols, kanji such as 髙 and
// 纊, and the ASCII backslash and tilde.
void tst_TextCodec::decodedCharacters() {
    const QString page = decodeText(fixture(QStringLiteral("cp932-page.html"))).text;
    for (const QString& expected :
         {QStringLiteral("<TITLE>日本語のページ</TITLE></HEAD>\n"),
          QStringLiteral("ｶﾀｶﾅ ﾃｷｽﾄ ｧｨｩ ﾞﾟ｡｢｣､･"), QStringLiteral("①②③ ㈱ № ㍻ Ⅰ ∵ ≒"),
          QStringLiteral("髙橋 﨑 德 纊 ⅰ ￢ ￤"), QStringLiteral("10～20 と 10～20"),
          QStringLiteral("円記号 \\ と チルダ ~")})
        QVERIFY2(page.contains(expected), qPrintable(expected));

    // A file with LF only and no final line end decodes with no trailing newline added.
    QCOMPARE(decodeText(fixture(QStringLiteral("lf-only.html"))).text,
             QStringLiteral("<P>一行目</P>\n<P>二行目</P>\n<P>三行目</P>"));
    QCOMPARE(decodeText(fixture(QStringLiteral("utf8-bom.html"))).text,
             QStringLiteral("<HTML>\n<P>日本語 ｶﾀｶﾅ 〜 한국어 é € 😀</P>\n</HTML>\n"));
    // All seven encodings of the shared page must give identical text, so a byte order mark never
    // shows up as a character.
    for (const EncodedPage& encoded : EncodedPages)
        QCOMPARE(decodeText(fixture(QString::fromLatin1(encoded.file))).text,
                 QStringLiteral("<HTML>\n<HEAD><TITLE>日本語のページ</TITLE></HEAD>\n<BODY>\n"
                                "<P>ひらがな、カタカナ、漢字。</P>\n<P>東京の天気は晴れです。</P>\n"
                                "</BODY>\n</HTML>\n"));
    // Each undecodable byte becomes its own raw character in place, and the ASCII after it, such
    // as '@' after raw(0x85), decodes normally. A lone raw(0x81) is kept as the very last
    // character.
    QCOMPARE(decodeText(fixture(QStringLiteral("invalid-bytes.html"))).text,
             QStringLiteral("ABC ") + raw(0x80) + raw(0xA0) + raw(0xFD) + QStringLiteral(" ") +
                 raw(0x85) + QStringLiteral("@ ") + raw(0x81) + QStringLiteral(" 日本\nend") +
                 raw(0x81));
}

// A zero byte alone cannot be the test for binary, since "A" in UTF-16LE is 41 00. The second row
// shows that a decoded U+0000 is what marks the input as binary.
void tst_TextCodec::nulByteIsNotText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("nul byte") << fixture(QStringLiteral("nul-byte.html"));
    QTest::newRow("U+0000 in utf-16") << QByteArray::fromHex("FFFE 4100 0000");
}

// Binary input yields no text at all, never a partly decoded page.
void tst_TextCodec::nulByteIsNotText() {
    QFETCH(QByteArray, bytes);
    const DecodedText decoded = decodeText(bytes);
    QVERIFY(decoded.isBinary);
    QVERIFY(decoded.text.isEmpty());
}

void tst_TextCodec::detection_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<LineEnd>("lineEnd");
    QTest::addColumn<bool>("hasRawBytes");
    QTest::addColumn<bool>("roundTrips");
    QTest::addColumn<bool>("mixedLineEnds");

    const auto cp932 = TextEncoding::Cp932;
    const auto utf8 = TextEncoding::Utf8;
    const auto eucJp = TextEncoding::EucJp;
    const auto iso2022Jp = TextEncoding::Iso2022Jp;
    const auto crLf = LineEnd::CrLf;
    // Empty input falls to the defaults, CP932, CRLF and no mark, and it round-trips to empty
    // bytes.
    QTest::newRow("empty") << QByteArray() << QString() << cp932 << false << crLf << false << true
                           << false;
    // Pure ASCII is valid in every candidate, and it gets CP932, not UTF-8.
    QTest::newRow("ascii is cp932")
        << QByteArray("<P>a</P>") << "<P>a</P>" << cp932 << false << crLf << false << true << false;
    // A UTF-8 mark with nothing after it still selects UTF-8, with bom set and empty text.
    QTest::newRow("bom alone") << QByteArray("\xEF\xBB\xBF") << QString() << utf8 << true << crLf
                               << false << true << false;
    // A mark fixes the encoding even when later bytes are invalid. 0xFF is kept raw, and the row
    // still round-trips.
    QTest::newRow("bom keeps invalid bytes")
        << QByteArray("\xEF\xBB\xBF\xE3\x81\x82\xFF") << QStringLiteral("あ") + raw(0xFF) << utf8
        << true << crLf << true << true << false;
    // Two half-width katakana in CP932, a common kanji in EUC-JP.
    QTest::newRow("overlong form is not utf-8")
        << QByteArray("\xC0\xAF") << "政" << eucJp << false << crLf << false << true << false;
    // ED A0 80 would be a UTF-16 surrogate written in UTF-8, which detection rejects. In CP932 the
    // first two bytes form 恝, and the trailing 0x80 stays raw.
    QTest::newRow("encoded surrogate is not utf-8")
        << QByteArray("\xED\xA0\x80") << QStringLiteral("恝") + raw(0x80) << cp932 << false << crLf
        << true << true << false;
    // A lone CR is a line end of its own and is folded to LF in the text.
    QTest::newRow("lone CR") << QByteArray("a\rb") << "a\nb" << cp932 << false << LineEnd::Cr
                             << false << true << false;
    // With mixed endings the format takes the first ending seen: CRLF here, LF in the next row.
    // mixedLineEnds is set, and roundTrips is false because encoding writes format.lineEnd for
    // every line.
    QTest::newRow("mixed line ends")
        << QByteArray("a\r\nb\nc") << "a\nb\nc" << cp932 << false << crLf << false << false << true;
    QTest::newRow("mixed, LF first") << QByteArray("a\nb\r\nc\rd") << "a\nb\nc\nd" << cp932 << false
                                     << LineEnd::Lf << false << false << true;
    // 纊 at ED 40 is one of CP932's characters with two codes. It round-trips because decoding
    // records the file's code, as fileCodesKept and fileCodesStored check.
    QTest::newRow("duplicate CP932 code")
        << QByteArray("\xED\x40") << "纊" << cp932 << false << crLf << false << true << false;

    // UTF-8 but for a few bytes stays UTF-8; only those bytes are kept raw.
    QTest::newRow("utf-8 with a stray latin-1 byte")
        << QByteArray("<P>日本語のページです caf\xE9</P>")
        << QStringLiteral("<P>日本語のページです caf") + raw(0xE9) + QStringLiteral("</P>") << utf8
        << false << crLf << true << true << false;
    // A multibyte character missing its last byte at the end of the file. The two bytes present
    // are kept raw, and UTF-8 still wins because everything before them is valid.
    QTest::newRow("utf-8 cut short at the end")
        << QByteArray("日本語\xE3\x81") << QStringLiteral("日本語") + raw(0xE3) + raw(0x81) << utf8
        << false << crLf << true << true << false;
    // The same cut-off character in mid-text. E3 81 followed by '<' cannot complete, so both bytes
    // are kept raw and decoding resumes at '<'.
    QTest::newRow("utf-8 character cut short inside")
        << QByteArray("<P>日本語のページ\xE3\x81</P>")
        << QStringLiteral("<P>日本語のページ") + raw(0xE3) + raw(0x81) + QStringLiteral("</P>")
        << utf8 << false << crLf << true << true << false;
    // Unlike the rows above, two stray bytes after only two UTF-8 characters make detection give
    // up on UTF-8. In CP932 all eight bytes pair up into 譌 ･ 譛 ｬ 鳬 with none raw.
    QTest::newRow("too many stray bytes for utf-8")
        << QByteArray("日本\xE9\xE9") << "譌･譛ｬ鳬" << cp932 << false << crLf << false << true
        << false;

    // Declarations, taken when the bytes are valid in them.
    QTest::newRow("declared EUC-JP")
        << QByteArray("<meta charset=\"EUC-JP\">\x8E\xB1") << "<meta charset=\"EUC-JP\">ｱ" << eucJp
        << false << crLf << false << true << false;
    // An ASCII-only page is valid in any encoding, so the declaration decides. It also shows the
    // alias x-euc-jp being recognised.
    QTest::newRow("ascii declared x-euc-jp")
        << QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=x-euc-jp\">")
        << "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=x-euc-jp\">" << eucJp
        << false << crLf << false << true << false;
    // A declaration is ignored when the bytes do not decode in it. The text after the tag is valid
    // UTF-8, which detection then picks.
    QTest::newRow("declared Shift_JIS, invalid in it")
        << QByteArray("<meta charset=Shift_JIS>あ") << "<meta charset=Shift_JIS>あ" << utf8 << false
        << crLf << false << true << false;
    // "utf8" without a hyphen counts as a UTF-8 name in an XML declaration.
    QTest::newRow("ascii declared utf8") << QByteArray("<?xml version=\"1.0\" encoding=\"utf8\"?>")
                                         << "<?xml version=\"1.0\" encoding=\"utf8\"?>" << utf8
                                         << false << crLf << false << true << false;
    // A declared ISO-2022-JP page with no escapes at all is still reported as ISO-2022-JP.
    QTest::newRow("ascii declared ISO-2022-JP")
        << QByteArray("<meta charset='ISO-2022-JP'>") << "<meta charset='ISO-2022-JP'>" << iso2022Jp
        << false << crLf << false << true << false;

    // Between the escape into two-byte mode and the escape back to ASCII, each byte pair is one of
    // the five hiragana. The trailing CRLF becomes LF.
    QTest::newRow("iso-2022-jp") << QByteArray("\x1B$B$3$s$K$A$O\x1B(B\r\n") << "こんにちは\n"
                                 << iso2022Jp << false << crLf << false << true << false;
    // An ESC that starts no known ISO-2022-JP escape rules that encoding out. The ESC stays an
    // ordinary control character under CP932.
    QTest::newRow("unknown escape is not iso-2022-jp")
        << QByteArray("a\x1B[1mb") << "a\x1B[1mb" << cp932 << false << crLf << false << true
        << false;

    // Valid in both CP932 and EUC-JP: the likelier reading.
    QTest::newRow("kanji in CP932, half-width katakana in EUC-JP")
        << QByteArray("\x8E\xB1") << "竺" << cp932 << false << crLf << false << true << false;
    // Together with the row above, this shows the choice is not a fixed preference for CP932: two
    // hiragana outweigh four half-width katakana.
    QTest::newRow("hiragana in EUC-JP, half-width katakana in CP932")
        << QByteArray("\xA4\xA2\xA4\xA4") << "あい" << eucJp << false << crLf << false << true
        << false;

    // UTF-16 by code unit, "A", CR LF, "あ".
    QTest::newRow("utf-16le bom") << QByteArray::fromHex("FFFE 4100 0D00 0A00 4230") << "A\nあ"
                                  << TextEncoding::Utf16Le << true << crLf << false << true
                                  << false;
    // With no CR, the big-endian file reports LF. The mark alone decides the byte order.
    QTest::newRow("utf-16be bom") << QByteArray::fromHex("FEFF 0041 000A 3042") << "A\nあ"
                                  << TextEncoding::Utf16Be << true << LineEnd::Lf << false << true
                                  << false;
    // A trailing odd byte cannot form a code unit. It is kept raw, and the input still
    // round-trips.
    QTest::newRow("utf-16 cut short")
        << QByteArray::fromHex("FFFE 4100 42") << QStringLiteral("A") + raw(0x42)
        << TextEncoding::Utf16Le << true << crLf << true << true << false;
    // The high surrogate D800 is followed by 'A', so it is unpaired. Its two bytes are kept as
    // raw(0x00) then raw(0xD8) in file order, and this raw zero byte does not make the input
    // binary.
    QTest::newRow("utf-16 lone surrogate")
        << QByteArray::fromHex("FFFE 00D8 4100") << raw(0x00) + raw(0xD8) + QStringLiteral("A")
        << TextEncoding::Utf16Le << true << crLf << true << true << false;
}

void tst_TextCodec::detection() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    QFETCH(bool, bom);
    QFETCH(LineEnd, lineEnd);
    QFETCH(bool, hasRawBytes);
    QFETCH(bool, roundTrips);
    QFETCH(bool, mixedLineEnds);

    const DecodedText decoded = decodeText(bytes);
    QVERIFY(!decoded.isBinary);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.format.encoding, encoding);
    QCOMPARE(decoded.format.bom, bom);
    QCOMPARE(decoded.format.lineEnd, lineEnd);
    QCOMPARE(decoded.hasRawBytes, hasRawBytes);
    QCOMPARE(decoded.mixedLineEnds, mixedLineEnds);
    QCOMPARE(decoded.roundTrips, roundTrips);
    // Only rows marked roundTrips are re-encoded, since mixed-ending rows would come back with one
    // line end throughout.
    if (roundTrips)
        QCOMPARE(encodeText(decoded.text, decoded.format).bytes, bytes);
}

// Characters with two codes keep the code the file had, lines whose escapes
// the converter would place otherwise keep them; the file's bytes are
// written by hand.
void tst_TextCodec::fileCodesKept_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("edited"); // null: saved unchanged
    QTest::addColumn<QByteArray>("saved");

    const auto cp932 = TextEncoding::Cp932;
    // 纊 ⅰ ≒ ∵ ￢ Ⅰ ∵ in NEC, NEC-selected IBM and IBM codes, none of them
    // the converter's.
    const QByteArray twins("\xED\x40 \xEE\xEF \x87\x90 \x87\x9A \xFA\x54 \xFA\x4A \xFA\x5B");
    // Unedited, every twin is written back under the code it was read with, although the converter
    // on its own would pick other codes.
    QTest::newRow("twin codes of every kind") << twins << cp932 << QString() << twins;
    // 纊 appears under two different codes on separate lines, and each line keeps its own.
    const QByteArray mixed("\xED\x40\r\n\xFA\x5C\r\n\xED\x40");
    QTest::newRow("one character under both codes") << mixed << cp932 << QString() << mixed;
    // Four lines of 纊 against a three-line file. The three lines matching an original keep its
    // bytes, and the new fourth line uses ED 40, the code first seen in the file.
    QTest::newRow("typed twin takes the file's first code")
        << mixed << cp932 << QStringLiteral("纊\n纊\n纊\n纊")
        << QByteArray("\xED\x40\r\n\xFA\x5C\r\n\xED\x40\r\n\xED\x40");
    // When the first code seen is the converter's own, 81 E0, a new ≒ gets that code, not the
    // later 87 90.
    QTest::newRow("converter's code first")
        << QByteArray("\x81\xE0\r\n\x87\x90") << cp932 << QStringLiteral("≒\n≒\n≒")
        << QByteArray("\x81\xE0\r\n\x87\x90\r\n\x81\xE0");
    // ≒ keeps the file's 87 90. 纊 never appeared in this file, so it gets the converter's FA 5C.
    QTest::newRow("a page that never used it")
        << QByteArray("\x87\x90") << cp932 << QStringLiteral("≒纊")
        << QByteArray("\x87\x90\xFA\x5C");
    // Lines are matched by text, not by position: after the swap, the "∵ c" line keeps FA 5B and
    // the "∵ a" line keeps 81 E6.
    QTest::newRow("untouched lines keep their codes when lines move")
        << QByteArray("\x81\xE6 a\r\n\x87\x9A b\r\n\xFA\x5B c") << cp932
        << QStringLiteral("∵ c\n∵ a") << QByteArray("\xFA\x5B c\r\n\x81\xE6 a");
    // Spaces and '!' added between the three ∵ change the line's text, yet the edited line still
    // gives each ∵ the code it had, in order.
    QTest::newRow("typing beside twins keeps their codes")
        << QByteArray("\x81\xE6\x87\x9A\xFA\x5B\r\nx") << cp932 << QStringLiteral("∵ ∵ ∵!\nx")
        << QByteArray("\x81\xE6 \x87\x9A \xFA\x5B!\r\nx");
    // Unlike the row above, the number of ∵ changes here. All three get 87 9A, the first code the
    // file used for ∵.
    QTest::newRow("an added twin in an edited line")
        << QByteArray("\x87\x9A\xFA\x5B") << cp932 << QStringLiteral("∵∵∵")
        << QByteArray("\x87\x9A\x87\x9A\x87\x9A");
    // The same rules in EUC-JP: the unchanged first line keeps AD F0 for ≒, and the added line
    // reuses it.
    QTest::newRow("euc-jp twin") << QByteArray("\xA4\xA2\xAD\xF0\r\n") << TextEncoding::EucJp
                                 << QStringLiteral("あ≒\n≒\n")
                                 << QByteArray("\xA4\xA2\xAD\xF0\r\n\xAD\xF0\r\n");
    // JIS C 6226-1978 and JIS-Roman, where the converter writes JIS X 0208
    // and ASCII.
    const QByteArray oldJis("\x1B$@F|\x1B(B\r\n\x1B(Jabc\x1B(B\r\nxyz");
    // Unedited, the old escapes round-trip even though the converter would write its own ones.
    QTest::newRow("iso-2022-jp escapes")
        << oldJis << TextEncoding::Iso2022Jp << QString() << oldJis;
    // Editing only the last line leaves the first two lines' escapes exactly as they were.
    QTest::newRow("iso-2022-jp escapes beside an edit")
        << oldJis << TextEncoding::Iso2022Jp << QStringLiteral("日\nabc\nxyz!")
        << QByteArray("\x1B$@F|\x1B(B\r\n\x1B(Jabc\x1B(B\r\nxyz!");
    // A file that already used JIS X 0213 may gain more such characters, and ② joins ① inside the
    // same escape run. Compare the unencodable row where a new page refuses ①.
    QTest::newRow("iso-2022-jp page that used JIS X 0213")
        << QByteArray("\x1B$(O-!\x1B(B") << TextEncoding::Iso2022Jp << QStringLiteral("①②")
        << QByteArray("\x1B$(O-!-\"\x1B(B");
}

void tst_TextCodec::fileCodesKept() {
    QFETCH(QByteArray, file);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, edited);
    QFETCH(QByteArray, saved);

    const DecodedText decoded = decodeText(file);
    QCOMPARE(decoded.format.encoding, encoding);
    // Each file must decode with no raw bytes and round-trip unedited before the edited text is
    // compared. A failure therefore points at the choice of codes, not at decoding.
    QVERIFY(!decoded.hasRawBytes);
    QVERIFY(decoded.roundTrips);
    QCOMPARE(encodeText(decoded.text, decoded.format).bytes, file);
    // A null edited string means "save unchanged". An empty but non-null string would be a real
    // edit that deletes everything.
    const EncodedText encoded = encodeText(edited.isNull() ? decoded.text : edited, decoded.format);
    QVERIFY(encoded.ok());
    QCOMPARE(encoded.bytes, saved);
}

void tst_TextCodec::reopenInEncoding_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<bool>("hasRawBytes");

    // The first 29 bytes end after a whole character, since the expected text is 日本語の with no raw
    // bytes.
    QTest::newRow("euc-jp page as euc-jp")
        << fixture(QStringLiteral("page-eucjp.html")).first(29) << TextEncoding::EucJp
        << "<HTML>\n<HEAD><TITLE>日本語の" << false << false;
    // Forcing an encoding ignores likelihood. Bytes detection reads as hiragana split into two
    // half-width katakana under CP932.
    QTest::newRow("hiragana read as cp932")
        << QByteArray("\xA4\xA2") << TextEncoding::Cp932 << "､｢" << false << false;
    // In a forced encoding, invalid bytes are kept raw and the encoding is never switched.
    QTest::newRow("cp932 read as utf-8")
        << QByteArray("\x82\xA0") << TextEncoding::Utf8 << raw(0x82) + raw(0xA0) << false << true;
    // A mark that matches the chosen encoding is stripped from the text and reported as bom.
    QTest::newRow("its own bom is taken off")
        << QByteArray("\xEF\xBB\xBF\xE3\x81\x82") << TextEncoding::Utf8 << "あ" << true << false;
    // A mark belonging to another encoding is read as ordinary characters, U+FFFE and U+4100 in
    // big-endian order, and bom stays false.
    QTest::newRow("another's bom is text")
        << QByteArray::fromHex("FFFE 4100") << TextEncoding::Utf16Be << "\uFFFE\u4100" << false
        << false;
    // Forced UTF-16 needs no mark: the two bytes are read as one little-endian code unit.
    QTest::newRow("utf-16 without bom")
        << QByteArray("\x42\x30", 2) << TextEncoding::Utf16Le << "あ" << false << false;
    QTest::newRow("iso-2022-jp") << QByteArray("\x1B$B$\"\x1B(B") << TextEncoding::Iso2022Jp << "あ"
                                 << false << false;
    // An escape the encoding does not know is a byte that does not decode.
    QTest::newRow("unknown escape in iso-2022-jp")
        << QByteArray("a\x1B[1mb") << TextEncoding::Iso2022Jp << "a" + raw(0x1B) + "[1mb" << false
        << true;
    // After a valid escape and a kanji, an unknown escape and a final lone ESC each keep only the
    // ESC byte raw. The bytes after them decode as ASCII.
    QTest::newRow("unknown escape after kanji and a known one")
        << QByteArray("\x1B$B$\"\x1B(Ba\x1B[m\x1B") << TextEncoding::Iso2022Jp
        << "あa" + raw(0x1B) + "[m" + raw(0x1B) << false << true;
}

void tst_TextCodec::reopenInEncoding() {
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, text);
    QFETCH(bool, bom);
    QFETCH(bool, hasRawBytes);

    // decodeTextAs skips detection. The checks after it confirm that the forced result still
    // encodes back to the exact input.
    const DecodedText decoded = decodeTextAs(bytes, encoding);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.format.encoding, encoding);
    QCOMPARE(decoded.format.bom, bom);
    QCOMPARE(decoded.hasRawBytes, hasRawBytes);
    QVERIFY(decoded.roundTrips);
    QCOMPARE(encodeText(decoded.text, decoded.format).bytes, bytes);
}

// "UTF-16" in the reopen menu stands for both byte orders: a page with a
// byte order mark is read in the order it gives. Any other choice stands.
void tst_TextCodec::reopenInChosenByteOrder_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("choice");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("text");

    const auto le = TextEncoding::Utf16Le;
    const auto be = TextEncoding::Utf16Be;
    // With the choice Utf16Le, a big-endian mark overrides it, and chosenEncoding returns Utf16Be.
    QTest::newRow("UTF-16 with a big-endian mark")
        << QByteArray::fromHex("FEFF 0041 3042") << le << be << "Aあ";
    QTest::newRow("UTF-16 with a little-endian mark")
        << QByteArray::fromHex("FFFE 4100 4230") << le << le << "Aあ";
    QTest::newRow("UTF-16 without a mark") << QByteArray::fromHex("4100") << le << le << "A";
    // An explicit big-endian choice is not overridden, so the little-endian mark decodes as text.
    QTest::newRow("UTF-16BE chosen reads another's mark as text")
        << QByteArray::fromHex("FFFE 4100") << be << be << "\uFFFE\u4100";
    // A non-UTF-16 choice ignores the mark entirely, and FE and FF are kept raw.
    QTest::newRow("Shift_JIS chosen over a UTF-16 mark")
        << QByteArray("\xFE\xFF\x93\x8C") << TextEncoding::Cp932 << TextEncoding::Cp932
        << raw(0xFE) + raw(0xFF) + QStringLiteral("東");
}

void tst_TextCodec::reopenInChosenByteOrder() {
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, choice);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, text);

    QCOMPARE(chosenEncoding(bytes, choice), encoding);
    // Decoding uses chosenEncoding's result, as a reopen would. The text check also confirms the
    // matching mark is taken off, since the expected text starts with 'A'.
    const DecodedText decoded = decodeTextAs(bytes, chosenEncoding(bytes, choice));
    QCOMPARE(decoded.format.encoding, encoding);
    QCOMPARE(decoded.text, text);
}

void tst_TextCodec::charsetDeclaration_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<qsizetype>("position"); // -1: none
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("known");
    QTest::addColumn<TextEncoding>("encoding");

    // row takes the expected position as the last occurrence of the name in the page. A row must
    // therefore put the real declaration after any earlier copy of the same name, as the
    // commented-out case does.
    const auto row = [](const char* title, const QString& page, const QString& name,
                        TextEncoding encoding, bool known = true) {
        QTest::newRow(title) << page << page.lastIndexOf(name) << name << known << encoding;
    };
    // none expects position -1, a null name, length 0 and no encoding. The Cp932 column is never
    // compared because known is false.
    const auto none = [](const char* title, const QString& page) {
        QTest::newRow(title) << page << qsizetype(-1) << QString() << false << TextEncoding::Cp932;
    };
    row("meta charset", "<html><head><meta charset=\"Shift_JIS\">", "Shift_JIS",
        TextEncoding::Cp932);
    row("unquoted, upper case", "<HTML><META CHARSET=x-sjis>", "x-sjis", TextEncoding::Cp932);
    // Blanks inside the quotes are trimmed from the name, and position points at the name itself,
    // not at the blank before it.
    row("single quotes, blanks", "<meta charset=' Windows-31J '>", "Windows-31J",
        TextEncoding::Cp932);
    row("http-equiv", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">",
        "EUC-JP", TextEncoding::EucJp);
    // Attribute order does not matter, and the quotes nested around ms932 are not part of the
    // name.
    row("content before http-equiv",
        "<meta content='text/html;charset=\"ms932\"' http-equiv=content-type>", "ms932",
        TextEncoding::Cp932);
    row("xml declaration", "<?xml version=\"1.0\" encoding=\"iso-2022-jp\"?>\n<html>",
        "iso-2022-jp", TextEncoding::Iso2022Jp);
    row("utf8", "<meta charset=utf8 />", "utf8", TextEncoding::Utf8);
    // A UTF-16 name declared in an ASCII page maps to Utf8.
    row("utf-16 named in ascii means utf-8", "<meta charset=\"UTF-16LE\">", "UTF-16LE",
        TextEncoding::Utf8);
    // The copy inside an HTML comment is skipped, and lastIndexOf selects the live one after it.
    row("commented-out one skipped", "<!-- <meta charset=\"EUC-JP\"> --><meta charset=\"EUC-JP\">",
        "EUC-JP", TextEncoding::EucJp);
    // A '>' inside a quoted attribute does not end the tag, so the meta text inside the title is
    // never taken.
    row("quoted > in an earlier tag", "<a title=\"<meta charset=utf-8>\"><meta charset=sjis>",
        "sjis", TextEncoding::Cp932);
    // An unknown name is still found and reported, with known false and no encoding.
    row("unknown name", "<meta charset=\"windows-1252\">", "windows-1252", TextEncoding::Cp932,
        false);
    // Only the tag's start must fall within the first 1024 characters: index 1023 is found, and
    // index 1024 in the next row is not.
    row("begins just within 1024", QString(1023, u' ') + "<meta charset=EUC-JP>", "EUC-JP",
        TextEncoding::EucJp);
    none("begins past 1024", QString(1024, u' ') + "<meta charset=EUC-JP>");
    none("content without http-equiv", "<meta content=\"text/html; charset=EUC-JP\">");
    none("no charset in content", "<meta http-equiv=Content-Type content=\"text/html\">");
    // An XML declaration counts only at the very start of the page, and one leading space disables
    // it.
    none("xml declaration not first", " <?xml version=\"1.0\" encoding=\"EUC-JP\"?>");
    // The tag name must be exactly meta, and text without '<' is not a tag at all.
    none("metadata is no meta", "<metadata charset=EUC-JP>");
    none("text, not a tag", "meta charset=EUC-JP");
    // A charset without a value names nothing to rewrite; a browser reads on.
    none("charset with no value", "<meta charset>");
    // An empty charset attribute is no declaration. It also stops the charset inside content in
    // the same tag from counting.
    none("empty charset", "<meta charset=\"\" content=\"text/html; charset=EUC-JP\" "
                          "http-equiv=Content-Type>");
    // An XML encoding made only of blanks counts as empty.
    none("empty xml encoding", "<?xml version=\"1.0\" encoding=\" \"?>");
    // A charset without a value does not end the search, so a later tag is still found.
    row("no value, then a declaration", "<meta charset><meta charset=EUC-JP>", "EUC-JP",
        TextEncoding::EucJp);
}

void tst_TextCodec::charsetDeclaration() {
    QFETCH(QString, page);
    QFETCH(qsizetype, position);
    QFETCH(QString, name);
    QFETCH(bool, known);
    QFETCH(TextEncoding, encoding);

    // The same page as text and, being ASCII, as bytes.
    const QByteArray bytes = page.toLatin1();
    // Both overloads must agree on every field, so character positions and byte positions line up
    // for these ASCII pages.
    for (const CharsetDeclaration& found : {findCharsetDeclaration(QStringView(page)),
                                            findCharsetDeclaration(QByteArrayView(bytes))}) {
        QCOMPARE(found.found(), position >= 0);
        QCOMPARE(found.position, position);
        QCOMPARE(found.length, name.size());
        QCOMPARE(found.name, name);
        QCOMPARE(found.encoding.has_value(), known);
        if (known)
            QCOMPARE(*found.encoding, encoding);
    }
}

// A browser goes by a byte order mark, else by the declaration: the page
// agrees with its format unless it declares another encoding (or one this
// program does not read) and has no mark.
void tst_TextCodec::declarationAgreement_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<TextFormat>("format");
    QTest::addColumn<QString>("name"); // null: nothing declared
    QTest::addColumn<bool>("bomDecides");
    QTest::addColumn<bool>("agrees");

    // Only encoding and bom are given, and the remaining TextFormat members take their defaults.
    const TextFormat cp932{TextEncoding::Cp932, false};
    const TextFormat utf8{TextEncoding::Utf8, false};
    const TextFormat utf8Bom{TextEncoding::Utf8, true};
    QTest::newRow("nothing declared") << "<html><p>a" << cp932 << QString() << false << true;
    QTest::newRow("nothing declared, a mark") << "<p>a" << utf8Bom << QString() << true << true;
    QTest::newRow("the format's encoding")
        << "<meta charset=\"Shift_JIS\">" << cp932 << "Shift_JIS" << false << true;
    QTest::newRow("another name for it")
        << "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=x-sjis\">" << cp932
        << "x-sjis" << false << true;
    QTest::newRow("another encoding")
        << "<meta charset=\"EUC-JP\">" << cp932 << "EUC-JP" << false << false;
    QTest::newRow("a name this program does not read")
        << "<meta charset=\"windows-1252\">" << utf8 << "windows-1252" << false << false;
    // A UTF-16 name in a UTF-8 page agrees, in line with charsetDeclaration mapping such names to
    // UTF-8.
    QTest::newRow("UTF-16 named, saved as UTF-8")
        << "<meta charset=\"utf-16\">" << utf8 << "utf-16" << false << true;
    // With a mark, bomDecides is true and the page agrees whatever the declaration names.
    QTest::newRow("a mark outweighs the declaration")
        << "<meta charset=\"Shift_JIS\">" << utf8Bom << "Shift_JIS" << true << true;
    QTest::newRow("a UTF-16 mark outweighs its own name")
        << "<meta charset=\"UTF-16LE\">" << TextFormat{TextEncoding::Utf16Le, true} << "UTF-16LE"
        << true << true;
}

void tst_TextCodec::declarationAgreement() {
    QFETCH(QString, page);
    QFETCH(TextFormat, format);
    QFETCH(QString, name);
    QFETCH(bool, bomDecides);
    QFETCH(bool, agrees);

    // The leading :: reaches the free function, because the test slot has the same name.
    const DeclarationAgreement agreement = ::declarationAgreement(page, format);
    QCOMPARE(agreement.declared(), !name.isNull());
    QCOMPARE(agreement.declaration.name, name);
    // The expected position is again the last occurrence of the name in the page.
    QCOMPARE(agreement.declaration.position, name.isNull() ? -1 : page.lastIndexOf(name));
    QCOMPARE(agreement.declaration.length, name.size());
    // The declaration's encoding must equal what encodingForCharsetName gives for the name, or
    // nullopt when nothing is declared.
    QVERIFY(agreement.declaration.encoding ==
            (name.isNull() ? std::nullopt : encodingForCharsetName(name)));
    QCOMPARE(agreement.bomDecides, bomDecides);
    QCOMPARE(agreement.agrees, agrees);
}

void tst_TextCodec::formatLabel_data() {
    QTest::addColumn<TextFormat>("format");
    QTest::addColumn<bool>("mixed");
    QTest::addColumn<QString>("label");

    // A default-constructed format is labelled "Shift_JIS  CRLF". The encoding part and the
    // line-end part are separated by two spaces.
    QTest::newRow("shift_jis") << TextFormat{} << false << "Shift_JIS  CRLF";
    QTest::newRow("utf-8 bom lf") << TextFormat{TextEncoding::Utf8, true, LineEnd::Lf} << false
                                  << "UTF-8 BOM  LF";
    QTest::newRow("utf-16le bom") << TextFormat{TextEncoding::Utf16Le, true, LineEnd::CrLf} << false
                                  << "UTF-16LE BOM  CRLF";
    QTest::newRow("euc-jp cr") << TextFormat{TextEncoding::EucJp, false, LineEnd::Cr} << false
                               << "EUC-JP  CR";
    // When mixed is true, the line-end part reads 混在 instead of the format's own line end.
    QTest::newRow("mixed") << TextFormat{TextEncoding::Iso2022Jp, false, LineEnd::Lf} << true
                           << "ISO-2022-JP  混在";
}

void tst_TextCodec::formatLabel() {
    QFETCH(TextFormat, format);
    QFETCH(bool, mixed);
    QFETCH(QString, label);
    QCOMPARE(::formatLabel(format, mixed), label);
}

void tst_TextCodec::wavedashFamily_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("bytes");

    const auto cp932 = TextEncoding::Cp932;
    // Characters outside the encoding's own repertoire are written as the look-alike the encoding
    // has: the wave dash and the full-width tilde both become 81 60.
    QTest::newRow("wave dash") << QStringLiteral("〜") << cp932 << QByteArray("\x81\x60");
    QTest::newRow("full-width tilde") << QStringLiteral("～") << cp932 << QByteArray("\x81\x60");
    QTest::newRow("em dash") << QStringLiteral("—") << cp932 << QByteArray("\x81\x5C");
    QTest::newRow("minus sign") << QStringLiteral("−") << cp932 << QByteArray("\x81\x7C");
    QTest::newRow("cent, pound, not")
        << QStringLiteral("¢£¬") << cp932 << QByteArray("\x81\x91\x81\x92\x81\xCA");
    // The bytes are split into two literals because a hex escape followed directly by 'b' would
    // swallow it as another hex digit.
    QTest::newRow("double vertical line among others") << QStringLiteral("a‖b〜") << cp932
                                                       << QByteArray("a\x81\x61"
                                                                     "b\x81\x60");
    QTest::newRow("euc-jp wave dash and minus")
        << QStringLiteral("〜−") << TextEncoding::EucJp << QByteArray("\xA1\xC1\xA1\xDD");
}

void tst_TextCodec::wavedashFamily() {
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, bytes);
    // The format is built inline with no mark, CRLF and nothing else set, so each row checks the
    // plain mapping without file codes.
    const EncodedText encoded = encodeText(text, {encoding, false, LineEnd::CrLf});
    QVERIFY(encoded.ok());
    QCOMPARE(encoded.bytes, bytes);
}

void tst_TextCodec::unencodable_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<LineEnd>("lineEnd");
    // errorPosition is the index of the failing character in the text, or -1 on success. On
    // failure the bytes are expected to be empty.
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<QString>("character");
    QTest::addColumn<QByteArray>("bytes");

    const auto cp932 = TextEncoding::Cp932;
    const auto utf8 = TextEncoding::Utf8;
    const auto crLf = LineEnd::CrLf;
    // 😀 starts at index 3 in "abc😀d".
    QTest::newRow("emoji in cp932") << QStringLiteral("abc😀d") << cp932 << crLf << qsizetype(3)
                                    << QStringLiteral("😀") << QByteArray();
    // é is at index 4 in "a\n\nbé": each \n counts as one character, even though CRLF writes two
    // bytes for it.
    QTest::newRow("position counts a line end once")
        << QStringLiteral("a\n\nbé") << cp932 << crLf << qsizetype(4) << QStringLiteral("é")
        << QByteArray();
    // A CR already in the text counts as one character too, putting € at index 4.
    QTest::newRow("stray CR before it") << QStringLiteral("a\r\nb€") << cp932 << crLf
                                        << qsizetype(4) << QStringLiteral("€") << QByteArray();
    // A raw character counts as one character, putting 한 at index 2.
    QTest::newRow("after a raw byte") << raw(0x85) + QStringLiteral("x한") << cp932 << crLf
                                      << qsizetype(2) << QStringLiteral("한") << QByteArray();
    // The whole surrogate pair must be reported at index 1 as one character, however its second
    // unit reads on its own.
    QTest::newRow("pair ending like a raw byte")
        << QStringLiteral("a💀") << cp932 << crLf << qsizetype(1) << QStringLiteral("💀")
        << QByteArray();
    // A lone surrogate fails even in UTF-8, and only that single unit is reported.
    QTest::newRow("lone high surrogate in utf-8")
        << QStringLiteral("ab") + QChar(0xD800) << utf8 << crLf << qsizetype(2)
        << QString(QChar(0xD800)) << QByteArray();
    // On success, position is -1, the character is null and the bytes use the requested LF.
    QTest::newRow("emoji in utf-8") << QStringLiteral("😀\n") << utf8 << LineEnd::Lf << qsizetype(-1)
                                    << QString() << QByteArray("\xF0\x9F\x98\x80\n");
    // Raw characters write back their original byte unchanged, on both sides of an ordinary
    // character.
    QTest::newRow("raw bytes in cp932")
        << raw(0x80) + QStringLiteral("あ\n") + raw(0xFF) << cp932 << crLf << qsizetype(-1)
        << QString() << QByteArray("\x80\x82\xA0\r\n\xFF");
    // In UTF-8 too, a raw character becomes its single original byte, not the UTF-8 encoding of
    // some character.
    QTest::newRow("raw bytes in utf-8")
        << raw(0x80) + QStringLiteral("あ") + raw(0xFF) << utf8 << crLf << qsizetype(-1)
        << QString() << QByteArray("\x80\xE3\x81\x82\xFF");
    // Browsers read no JIS X 0213 in ISO-2022-JP: a new page does not get it.
    QTest::newRow("circled number in a new iso-2022-jp page")
        << QStringLiteral("a①") << TextEncoding::Iso2022Jp << crLf << qsizetype(1)
        << QStringLiteral("①") << QByteArray();
    // Half-width katakana go out under their own escape, and the encoder returns to ASCII before
    // the CRLF.
    QTest::newRow("half-width katakana in iso-2022-jp")
        << QStringLiteral("ｶ\n") << TextEncoding::Iso2022Jp << crLf << qsizetype(-1) << QString()
        << QByteArray("\x1B(I6\x1B(B\r\n");
    // Each character gets its own escape and return to ASCII; adjacent runs are not merged.
    QTest::newRow("wave dash family from cp932 in iso-2022-jp")
        << QStringLiteral("～￢") << TextEncoding::Iso2022Jp << crLf << qsizetype(-1) << QString()
        << QByteArray("\x1B$B!A\x1B(B\x1B$B\"L\x1B(B");
    // Without file codes, 日 encodes and the IBM kanji 纊 fails at index 1.
    QTest::newRow("IBM kanji in a new iso-2022-jp page")
        << QStringLiteral("日纊") << TextEncoding::Iso2022Jp << crLf << qsizetype(1)
        << QStringLiteral("纊") << QByteArray();
    // Characters whose code reads back as another one: saving them would
    // change the page's meaning without a word.
    QTest::newRow("yen sign in cp932") << QStringLiteral("a\\¥") << cp932 << crLf << qsizetype(2)
                                       << QStringLiteral("¥") << QByteArray();
    // 〜 and ~ encode, so the error falls on ‾ at index 2.
    QTest::newRow("overline in cp932 after the wave dash")
        << QStringLiteral("〜~‾") << cp932 << crLf << qsizetype(2) << QStringLiteral("‾")
        << QByteArray();
    QTest::newRow("yen sign in euc-jp") << QStringLiteral("あ¥") << TextEncoding::EucJp << crLf
                                        << qsizetype(1) << QStringLiteral("¥") << QByteArray();
    QTest::newRow("broken bar in euc-jp") << QStringLiteral("¦") << TextEncoding::EucJp << crLf
                                          << qsizetype(0) << QStringLiteral("¦") << QByteArray();
    // The LF counts as one character, so ‾ is at index 2.
    QTest::newRow("overline in euc-jp")
        << QStringLiteral("x\n‾") << TextEncoding::EucJp << LineEnd::Lf << qsizetype(2)
        << QStringLiteral("‾") << QByteArray();
    // In ISO-2022-JP the yen sign has a code under the JIS-Roman escape, so it is written there
    // instead of being refused.
    QTest::newRow("yen sign in a new iso-2022-jp page is JIS-Roman's")
        << QStringLiteral("¥") << TextEncoding::Iso2022Jp << crLf << qsizetype(-1) << QString()
        << QByteArray("\x1B(J\\\x1B(B");
    // ISO-2022-JP would read ESC as the start of an escape.
    QTest::newRow("ESC in iso-2022-jp")
        << QStringLiteral("日\x1B[1m") << TextEncoding::Iso2022Jp << crLf << qsizetype(1)
        << QStringLiteral("\x1B") << QByteArray();
    // In CP932, ESC is just a byte and passes through unchanged.
    QTest::newRow("ESC in cp932") << QStringLiteral("\x1B[1m") << cp932 << crLf << qsizetype(-1)
                                  << QString() << QByteArray("\x1B[1m");
    QTest::newRow("emoji in euc-jp") << QStringLiteral("あ😀") << TextEncoding::EucJp << crLf
                                     << qsizetype(1) << QStringLiteral("😀") << QByteArray();
    // The surrogate pair is written as two little-endian code units and the raw character as one
    // byte, giving an odd length.
    QTest::newRow("emoji and raw byte in utf-16le")
        << QStringLiteral("😀") + raw(0x42) << TextEncoding::Utf16Le << crLf << qsizetype(-1)
        << QString() << QByteArray::fromHex("3DD8 00DE 42");
    // In UTF-16 the CRLF line end is written as two full code units.
    QTest::newRow("line end in utf-16be")
        << QStringLiteral("a\n") << TextEncoding::Utf16Be << crLf << qsizetype(-1) << QString()
        << QByteArray::fromHex("0061 000D 000A");
    // An unpaired surrogate cannot be written even in UTF-16, and it is reported at index 1.
    QTest::newRow("lone surrogate in utf-16")
        << QStringLiteral("a") + QChar(0xD800) << TextEncoding::Utf16Le << crLf << qsizetype(1)
        << QString(QChar(0xD800)) << QByteArray();
}

void tst_TextCodec::unencodable() {
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    QFETCH(LineEnd, lineEnd);
    QFETCH(qsizetype, position);
    QFETCH(QString, character);
    QFETCH(QByteArray, bytes);

    const EncodedText encoded = encodeText(text, {encoding, false, lineEnd});
    QCOMPARE(encoded.errorPosition, position);
    // ok() must be exactly errorPosition < 0, so the two can never disagree.
    QCOMPARE(encoded.ok(), position < 0);
    QCOMPARE(encoded.unencodable, character);
    QCOMPARE(encoded.bytes, bytes);
}

// withFinalLineEnd adds an LF only when the text does not already end with one. Empty text becomes
// one empty line, and an existing blank last line is kept, not doubled.
void tst_TextCodec::finalLineEnd_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<LineEnd>("lineEnd");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("abc") << "abc" << LineEnd::CrLf << QByteArray("abc\r\n");
    QTest::newRow("already ends") << "abc\n" << LineEnd::CrLf << QByteArray("abc\r\n");
    QTest::newRow("lf file") << "abc" << LineEnd::Lf << QByteArray("abc\n");
    QTest::newRow("empty") << "" << LineEnd::CrLf << QByteArray("\r\n");
    QTest::newRow("blank last line kept") << "abc\n\n"
                                          << LineEnd::CrLf << QByteArray("abc\r\n\r\n");
}

void tst_TextCodec::finalLineEnd() {
    QFETCH(QString, text);
    QFETCH(LineEnd, lineEnd);
    QFETCH(QByteArray, bytes);
    // The result is encoded, so the added line end appears in the requested style.
    QCOMPARE(encodeText(withFinalLineEnd(text), {TextEncoding::Cp932, false, lineEnd}).bytes,
             bytes);
}

namespace {

// Builds a small FileCodes by hand. It has a duplicated line, a per-line code for 髙 and two first
// codes, so a round trip must carry every container.
std::shared_ptr<const FileCodes> sampleFileCodes() {
    auto codes = std::make_shared<FileCodes>();
    codes->encoding = TextEncoding::Cp932;
    codes->jisX0213 = true;
    FileCodes::Line line;
    line.text = QStringLiteral("髙橋さん");
    line.bytes = QByteArray("\xFB\xFC\x8B\xB4", 4);
    line.codes = {{U'髙', QByteArray("\xFB\xFC", 2)}};
    codes->lines.push_back(line);
    codes->lines.push_back(line); // the same text twice: both indices kept
    // Maps a line's text to every index holding it, so both 0 and 1 must survive storage.
    codes->linesByText[line.text] = {0, 1};
    codes->firstCodes.insert(U'髙', QByteArray("\xFB\xFC", 2));
    codes->firstCodes.insert(U'∵', QByteArray("\x81\xE6", 2));
    return codes;
}

// Compares FileCodes field by field. Two nulls match, a null and a non-null never do, and each
// Line is checked through its text, bytes and codes.
bool sameFileCodes(const FileCodes* a, const FileCodes* b) {
    if (!a || !b)
        return a == b;
    if (a->encoding != b->encoding || a->jisX0213 != b->jisX0213 ||
        a->firstCodes != b->firstCodes || a->linesByText != b->linesByText ||
        a->lines.size() != b->lines.size())
        return false;
    for (size_t i = 0; i < a->lines.size(); ++i) {
        if (a->lines[i].text != b->lines[i].text || a->lines[i].bytes != b->lines[i].bytes ||
            a->lines[i].codes != b->lines[i].codes)
            return false;
    }
    return true;
}

} // namespace

// Stored codes come back whole, and a page keeps its bytes through them.
void tst_TextCodec::fileCodesStored() {
    const auto sample = sampleFileCodes();
    // The parse result tests as false on damaged input. Its value is a pointer, which may itself
    // be null.
    const auto back = parseFileCodes(serializeFileCodes(sample));
    QVERIFY(back);
    QVERIFY(sameFileCodes(back->get(), sample.get()));

    // Null codes serialize to empty bytes, and empty bytes parse successfully to a null pointer. A
    // page without file codes therefore survives storage.
    QVERIFY(serializeFileCodes(nullptr).isEmpty());
    const auto none = parseFileCodes({});
    QVERIFY(none && !*none);

    // A page with twin codes gets file codes from decoding, unlike plain ASCII.
    const QByteArray page("\xED\x40 \x87\x9A\r\nx");
    const DecodedText decoded = decodeText(page);
    QVERIFY(decoded.format.fileCodes);
    TextFormat restored = decoded.format;
    const auto codes = parseFileCodes(serializeFileCodes(decoded.format.fileCodes));
    QVERIFY(codes && *codes);
    // Swapping in a stored-and-reloaded copy of the codes must still give back the page's bytes.
    restored.fileCodes = *codes;
    QCOMPARE(encodeText(decoded.text, restored).bytes, page);
    const QString edited = decoded.text + QStringLiteral("纊∵");
    // Edits encoded with the reloaded codes must match edits encoded with the originals, so typed
    // twins get the same codes either way.
    QCOMPARE(encodeText(edited, restored).bytes, encodeText(edited, decoded.format).bytes);
}

void tst_TextCodec::damagedFileCodes_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = serializeFileCodes(sampleFileCodes());
    // Every row damages a valid serialization: one byte short, one byte extra, a changed encoding
    // byte, an oversized line count, or plain text.
    QTest::newRow("cut") << good.chopped(1);
    QTest::newRow("a byte after them") << good + 'x';
    QByteArray encoding = good;
    // Offsets 3 and 5 assume fixed places in the serialized layout. If that layout changes, these
    // rows may no longer damage what their names say.
    encoding[3] = char(99);
    QTest::newRow("unknown encoding") << encoding;
    QByteArray count = good;
    count[5] = char(0x7F); // the line count, far past the bytes
    QTest::newRow("line count past the end") << count;
    QTest::newRow("not codes at all") << QByteArray("fileCodes");
}

void tst_TextCodec::damagedFileCodes() {
    QFETCH(QByteArray, bytes);
    // Damage must give a result that tests false, unlike empty input, which gives a valid result
    // holding null.
    QVERIFY(!parseFileCodes(bytes));
}

// Runs the tests without creating a GUI application. The moc include provides the Q_OBJECT code
// for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_TextCodec)
#include "tst_textcodec.moc"
