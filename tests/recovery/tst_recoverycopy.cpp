/*
 * Checks that serializeRecoveryCopy and parseRecoveryCopy carry a RecoveryCopy through bytes and
 * back: its caption, path, text format and text. roundTrip_data builds rows from plainCopy,
 * changing one part per row: each encoding and line end, awkward captions and paths, placeholders
 * and lone surrogates, U+FEFF, file codes and a large page. roundTrip compares the parsed copy
 * field by field, and uses writeAlike for the file codes. damaged_data corrupts one good
 * serialization in a different way per row, and damaged expects each row to fail to parse.
 */
#include "recovery/recoverycopy.h"

#include <QtTest>

namespace {

// A Shift_JIS page that wrote two characters under codes other than the
// converter's, so that its format keeps them.
TextFormat formatWithFileCodes() {
    const DecodedText decoded = decodeText(QByteArray("\xED\x40\x82\xB3\x82\xF1\r\n\x87\x9A"));
    // Q_ASSERT does nothing in builds without debug checks, so there a format without fileCodes
    // would be returned silently and the "file codes" rows would test an ordinary format.
    Q_ASSERT(decoded.format.fileCodes);
    return decoded.format;
}

// Whether two formats write every text alike: the page itself and one that
// types more of the characters with two codes.
bool writeAlike(const RecoveryCopy& a, const RecoveryCopy& b) {
    // Formats are judged by their output, not by comparing fileCodes directly. Both must have or
    // both lack a table, and both must encode the page and a longer typed text to the same bytes,
    // so a table entry the page itself never uses still shows up.
    const QString typed = a.text + QStringLiteral("\n纊∵纊");
    return bool(a.format.fileCodes) == bool(b.format.fileCodes) &&
           encodeText(a.text, a.format).bytes == encodeText(a.text, b.format).bytes &&
           encodeText(typed, a.format).bytes == encodeText(typed, b.format).bytes;
}

// Base copy for the rows: UTF-8 with BOM, LF, no file codes and a short page. Each row changes one
// part of it.
RecoveryCopy plainCopy() {
    return {QStringLiteral("index.html"), QStringLiteral("/home/user/index.html"),
            TextFormat{TextEncoding::Utf8, true, LineEnd::Lf, nullptr},
            QStringLiteral("<HTML>\n日本語\n</HTML>\n")};
}

} // namespace

class tst_RecoveryCopy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void damaged_data();
    void damaged();
};

void tst_RecoveryCopy::roundTrip_data() {
    QTest::addColumn<RecoveryCopy>("copy");
    // A default-built TextFormat with an empty path and empty text, so fields of length zero must
    // survive the layout.
    QTest::newRow("untitled, Shift_JIS, CR LF, empty text")
        << RecoveryCopy{QStringLiteral("無題:1"), QString(), TextFormat{}, QString()};
    QTest::newRow("UTF-8 with BOM, LF") << plainCopy();
    // One row per encoding and line end, with the BOM off. If textEncodings() gave 4 encodings,
    // this would add 12 rows.
    for (TextEncoding encoding : textEncodings()) {
        for (LineEnd lineEnd : {LineEnd::CrLf, LineEnd::Lf, LineEnd::Cr}) {
            RecoveryCopy copy = plainCopy();
            copy.format = TextFormat{encoding, false, lineEnd, nullptr};
            QTest::addRow("%s %s", qPrintable(encodingName(encoding)),
                          qPrintable(lineEndName(lineEnd)))
                << copy;
        }
    }
    // The caption and path hold LF, CR and percent signs, and the text has lines that read like
    // header fields ("caption 1", "text 99"). The layout must escape the first and must not take
    // the second as header lines.
    RecoveryCopy odd = plainCopy();
    odd.caption = QStringLiteral("a\nb %41 c\r");
    odd.path = QStringLiteral("/tmp/dir with space/ﾌｧｲﾙ%20\n.html");
    odd.text = QStringLiteral("line\nﾃｷｽﾄ\u00A0nbsp\r\ntext ") + QChar(0xD83D) + QChar(0xDE00) +
               QStringLiteral("\ncaption 1\ntext 99\n");
    QTest::newRow("newlines and percent signs in caption and path, header-like text") << odd;
    RecoveryCopy raw = plainCopy();
    // Placeholders of undecodable bytes, one right before a real pair, one at
    // each end, and a high surrogate alone.
    raw.text = rawByteCharacter(0x81) + QStringLiteral("abc") + rawByteCharacter(0xFF) +
               QChar(0xD83D) + QChar(0xDE00) + QStringLiteral("xyz") + QChar(0xD800) +
               QStringLiteral("é") + rawByteCharacter(0xA0);
    QTest::newRow("raw-byte placeholders and lone surrogates") << raw;
    // U+FEFF is a character wherever it stands, also after a placeholder.
    RecoveryCopy feff = plainCopy();
    feff.caption = QStringLiteral("\uFEFF無題:2");
    feff.path = QStringLiteral("\uFEFF/tmp/a.html");
    feff.text = QStringLiteral("\uFEFFa") + rawByteCharacter(0x81) + QStringLiteral("\uFEFFb") +
                QChar(0xD800) + QStringLiteral("\uFEFF");
    QTest::newRow("U+FEFF first in caption, path and text, and after placeholders") << feff;
    RecoveryCopy coded = plainCopy();
    coded.format = formatWithFileCodes();
    coded.text = QStringLiteral("纊さん\n∵");
    QTest::newRow("file codes") << coded;
    // The line is 17 characters, so 2000 repeats give 34,000 characters, or 70,000 bytes in UTF-8.
    // The length-prefixed text must be read whole at that size.
    RecoveryCopy large = plainCopy();
    large.text = QStringLiteral("<P>日本語の本文です。</P>\n").repeated(2000);
    QTest::newRow("large page") << large;
}

void tst_RecoveryCopy::roundTrip() {
    QFETCH(RecoveryCopy, copy);
    const auto back = parseRecoveryCopy(serializeRecoveryCopy(copy));
    QVERIFY(back);
    QCOMPARE(back->caption, copy.caption);
    QCOMPARE(back->path, copy.path);
    QCOMPARE(back->format.encoding, copy.format.encoding);
    QCOMPARE(back->format.bom, copy.format.bom);
    QCOMPARE(back->format.lineEnd, copy.format.lineEnd);
    // fileCodes is checked by what it writes rather than compared directly.
    QVERIFY(writeAlike(*back, copy));
    // The text must come back exactly, QChar for QChar, including placeholders, lone surrogates
    // and each U+FEFF.
    QCOMPARE(back->text, copy.text);
}

void tst_RecoveryCopy::damaged_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Starts from a copy that has file codes, so the serialization has a fileCodes line for the
    // rows below to corrupt. The QVERIFY makes sure the good bytes parse, so each row fails only
    // through its own change.
    RecoveryCopy coded = plainCopy();
    coded.format.fileCodes = formatWithFileCodes().fileCodes;
    const QByteArray good = serializeRecoveryCopy(coded);
    QVERIFY(parseRecoveryCopy(good));
    const qsizetype textStart = good.indexOf("<HTML>");
    // Takes the whole fileCodes line from its key to just before its '\n', so a row can replace
    // the line without touching the next one.
    const QByteArray codesLine = good.sliced(good.indexOf("fileCodes ")).split('\n').first();
    // Works on a fresh copy of good each time. QByteArray::replace changes every match, so each
    // pattern is meant to appear only in the header.
    auto replaced = [&](const QByteArray& from, const QByteArray& to) {
        QByteArray bytes = good;
        return bytes.replace(from, to);
    };

    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("header only, cut") << good.first(20);
    // One byte short of the declared text length, and below, one stray byte after it. Both must be
    // refused.
    QTest::newRow("text cut short") << good.chopped(1);
    QTest::newRow("bytes after the text") << good + 'x';
    QTest::newRow("other layout") << replaced("VelmoraRecovery 1", "SomethingElse 1");
    QTest::newRow("unknown version") << replaced("VelmoraRecovery 1", "VelmoraRecovery 2");
    QTest::newRow("unknown encoding") << replaced("encoding UTF-8", "encoding KOI8-R");
    QTest::newRow("unknown line end") << replaced("lineEnd LF", "lineEnd NEL");
    QTest::newRow("bom neither 0 nor 1") << replaced("bom 1", "bom yes");
    QTest::newRow("line missing") << replaced("bom 1\n", "");
    QTest::newRow("lines swapped") << replaced("bom 1\nlineEnd LF", "lineEnd LF\nbom 1");
    QTest::newRow("length not a number") << replaced("text ", "text x");
    QTest::newRow("file codes not base64") << replaced(codesLine, "fileCodes *!*");
    // Dropping the last 8 base64 characters leaves a table shorter than it should be.
    QTest::newRow("file codes cut") << replaced(codesLine, codesLine.first(codesLine.size() - 8));
    QByteArray badUtf8 = good;
    // 0xC3 begins a two-byte UTF-8 sequence, but the byte after it is 'T', which is not a
    // continuation byte (0x80–0xBF), so the text cannot decode.
    badUtf8[textStart + 1] = char(0xC3); // a lead byte before '<'... of "HTML"
    QTest::newRow("text not UTF-8") << badUtf8;
    // The caption's percent escapes decode to bytes that are not valid UTF-8.
    QByteArray badCaption = replaced("caption index.html", "caption %FF%FE");
    QTest::newRow("caption not UTF-8") << badCaption;
}

void tst_RecoveryCopy::damaged() {
    QFETCH(QByteArray, bytes);
    // Damaged bytes must give an empty result, never a partly filled copy.
    QVERIFY(!parseRecoveryCopy(bytes));
}

QTEST_GUILESS_MAIN(tst_RecoveryCopy)
#include "tst_recoverycopy.moc"
