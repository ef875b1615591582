#include "encoding/quickdetection.h"
#include "encoding/textcodec.h"

#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(TextEncoding)

class tst_QuickDetection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void quickEncodingAgreesWithDetection_data();
    void quickEncodingAgreesWithDetection();
    void byteOrderMarks_data();
    void byteOrderMarks();
    void pagesThatNeedWholeDecoding_data();
    void pagesThatNeedWholeDecoding();
};

// The quick read of a page's encoding goes through ASCII sixteen and eight
// bytes at a time and through CP932 and EUC-JP pairs four at a time; it must
// come to decodeText's encoding wherever a character, a broken one or a NUL
// or escape byte stands: across a block's edge, at the very end, in a run,
// with and without a declaration. Bytes that are both UTF-8 and EUC-JP
// follow the declaration and are UTF-8 without one. A page with a NUL or an
// escape is left to decodeText; every other page is read quickly, one that
// declares ISO-2022-JP but holds eight-bit bytes too.
void tst_QuickDetection::quickEncodingAgreesWithDetection_data() {
    QTest::addColumn<QByteArray>("piece");
    QTest::newRow("UTF-8 kanji") << QByteArray("\xE6\x9D\xB1");
    QTest::newRow("UTF-8, two bytes") << QByteArray("\xC2\xA9");
    QTest::newRow("UTF-8, four bytes") << QByteArray("\xF0\x9F\x98\x80");
    QTest::newRow("UTF-8 cut short") << QByteArray("\xE6\x9D");
    QTest::newRow("UTF-8 surrogate") << QByteArray("\xED\xA0\x80");
    QTest::newRow("UTF-8 overlong") << QByteArray("\xE0\x80\xAF");
    // Four characters to a fault still look like UTF-8 without a
    // declaration; a character cut short at the very end is not counted.
    QTest::newRow("UTF-8, four characters to a stray byte")
        << QByteArray("\xE6\x9D\xB1\xE4\xBA\xAC\xC2\xA9\xF0\x9F\x98\x80\xFF");
    QTest::newRow("UTF-8, three characters and one cut short")
        << QByteArray("\xE6\x9D\xB1\xE4\xBA\xAC\xC2\xA9\xE6\x9D");
    QTest::newRow("CP932 kanji") << QByteArray("\x93\x8C");
    QTest::newRow("CP932 kana, second byte in ASCII") << QByteArray("\x83\x5E");
    QTest::newRow("CP932 half-width kana") << QByteArray("\xB1");
    QTest::newRow("EUC-JP kanji") << QByteArray("\xC5\xEC");
    QTest::newRow("EUC-JP half-width kana") << QByteArray("\x8E\xB1");
    QTest::newRow("EUC-JP, JIS X 0212") << QByteArray("\x8F\xB0\xA1");
    QTest::newRow("UTF-8 and EUC-JP alike") << QByteArray("\xC2\xA2\xC3\xA3");
    QTest::newRow("lead byte alone") << QByteArray("\x93");
    QTest::newRow("stray byte") << QByteArray("\xFF");
    QTest::newRow("NUL") << QByteArray(1, '\0');
    QTest::newRow("NUL after a lead byte") << QByteArray("\x93\0", 2);
    QTest::newRow("escape") << QByteArray("\x1B$B");
    // Every read stops at the stray byte, before the NUL or escape after it.
    QTest::newRow("stray byte before a NUL") << QByteArray("\xFF\0", 2);
    QTest::newRow("UTF-8 with a stray byte before an escape")
        << QByteArray("\xE6\x9D\xB1\xE4\xBA\xAC\xC2\xA9\xF0\x9F\x98\x80\xFF\x1B");
}

void tst_QuickDetection::quickEncodingAgreesWithDetection() {
    QFETCH(QByteArray, piece);
    for (const char* charset : {"", "Shift_JIS", "EUC-JP", "UTF-8", "ISO-2022-JP"}) {
        const QByteArray head =
            *charset ? QByteArray("<meta charset=\"") + charset + "\">" : QByteArray();
        for (int before = 0; before < 34; ++before) {
            for (const int times : {1, 5}) {
                for (const int after : {0, 1, 9}) {
                    const QByteArray page = head + QByteArray(before, 'a') + piece.repeated(times) +
                                            QByteArray(after, 'z');
                    const std::optional<PageEncoding> quick = quickEncoding(page);
                    const bool stops = page.contains('\0') || page.contains('\x1B');
                    QVERIFY2(quick.has_value() != stops, page.toPercentEncoding().constData());
                    if (quick)
                        QVERIFY2(quick->encoding == decodeText(page).format.encoding,
                                 page.toPercentEncoding().constData());
                }
            }
        }
    }
}

// A byte order mark decides before anything else, in both forms: a UTF-8
// page is read quickly after its mark, whatever bytes follow it, but for a
// NUL; a UTF-16 page is decoded whole.
void tst_QuickDetection::byteOrderMarks_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("quick");
    QTest::addColumn<TextEncoding>("encoding");

    QTest::newRow("UTF-8 mark alone") << QByteArray("\xEF\xBB\xBF") << true << TextEncoding::Utf8;
    QTest::newRow("UTF-8 mark, kanji")
        << QByteArray("\xEF\xBB\xBF\xE6\x9D\xB1") << true << TextEncoding::Utf8;
    QTest::newRow("UTF-8 mark, CP932 bytes after it")
        << QByteArray("\xEF\xBB\xBF<meta charset=Shift_JIS>\x93\x8C") << true << TextEncoding::Utf8;
    QTest::newRow("UTF-8 mark, an escape after it")
        << QByteArray("\xEF\xBB\xBF\x1B$B$\"\x1B(B") << true << TextEncoding::Utf8;
    QTest::newRow("UTF-8 mark, a NUL after it") << QByteArray("\xEF\xBB\xBF"
                                                              "a\0b",
                                                              6)
                                                << false << TextEncoding::Utf8;
    QTest::newRow("UTF-16LE mark")
        << QByteArray::fromHex("FFFE 4100 4230") << false << TextEncoding::Utf16Le;
    QTest::newRow("UTF-16BE mark")
        << QByteArray::fromHex("FEFF 0041 3042") << false << TextEncoding::Utf16Be;
}

void tst_QuickDetection::byteOrderMarks() {
    QFETCH(QByteArray, page);
    QFETCH(bool, quick);
    QFETCH(TextEncoding, encoding);

    const DecodedText decoded = decodeText(page);
    if (!decoded.isBinary) {
        QCOMPARE(decoded.format.encoding, encoding);
        QVERIFY(decoded.format.bom);
    }
    const std::optional<PageEncoding> found = quickEncoding(page);
    QCOMPARE(found.has_value(), quick);
    if (found) {
        QCOMPARE(found->encoding, encoding);
        QVERIFY(found->bom);
        QCOMPARE(found->start, 3);
    }
}

// A page that decodeText reads as UTF-16 or ISO-2022-JP, or finds no text,
// is never taken for one whose text stands as the same bytes wherever it
// does. Naming UTF-16 in a declaration does not make a page UTF-16.
void tst_QuickDetection::pagesThatNeedWholeDecoding_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("whole");

    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("CP932") << QByteArray("<p>\x93\x8C\x8B\x9E</p>") << false;
    QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF\xE6\x9D\xB1") << false;
    QTest::newRow("UTF-16LE mark") << QByteArray::fromHex("FFFE 4230") << true;
    QTest::newRow("UTF-16BE mark") << QByteArray::fromHex("FEFF 3042") << true;
    QTest::newRow("UTF-16 without a mark") << QByteArray::fromHex("3C00 7000 3E00") << true;
    QTest::newRow("NUL") << QByteArray("a\0b", 3) << true;
    QTest::newRow("NUL after a UTF-8 mark") << QByteArray("\xEF\xBB\xBF\0", 4) << true;
    QTest::newRow("ISO-2022-JP") << QByteArray("\x1B$B$3$s$K$A$O\x1B(B") << true;
    QTest::newRow("escape after a UTF-8 mark")
        << QByteArray("\xEF\xBB\xBF\x1B$B$\"\x1B(B") << false;
    QTest::newRow("names UTF-16") << QByteArray("<meta charset=\"utf-16\">\xE6\x9D\xB1") << false;
    QTest::newRow("names UTF16 in its text") << QByteArray("<p>UTF16LE \x93\x8C</p>") << false;
}

void tst_QuickDetection::pagesThatNeedWholeDecoding() {
    QFETCH(QByteArray, page);
    QFETCH(bool, whole);

    QCOMPARE(mayNeedWholeDecoding(page), whole);
    if (whole)
        return;
    const DecodedText decoded = decodeText(page);
    QVERIFY(!decoded.isBinary);
    QVERIFY2(decoded.format.encoding == TextEncoding::Utf8 ||
                 decoded.format.encoding == TextEncoding::Cp932 ||
                 decoded.format.encoding == TextEncoding::EucJp,
             qPrintable(encodingName(decoded.format.encoding)));
}

QTEST_GUILESS_MAIN(tst_QuickDetection)
#include "tst_quickdetection.moc"
