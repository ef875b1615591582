/*
 * Tests DecodeText and EncodeText, which turn file bytes into editor text and back. DecodeText
 * reports the detected format (encoding, byte-order mark and line end), whether undecodable bytes
 * were kept as raw characters, whether re-encoding would rebuild the bytes unchanged, and whether
 * the input is binary. EncodeText takes text and a TextFormat and returns bytes, or the first
 * character it cannot write. Fixture files come from the test data folder, and data tables cover
 * detection, look-alike character mappings, encoding errors and the final line end added by
 * WithFinalLineEnd.
 */
#include "common/textcodec.h"

#include <QFile>
#include <QTest>

// Declared so that these enums can be table columns and QFETCH targets.
Q_DECLARE_METATYPE(TextEncoding)
Q_DECLARE_METATYPE(LineEnd)

namespace {

QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(VELMORA_TEST_DATA "/") + name);
    // qFatal ends the whole run, so one missing fixture stops every test, not just its row.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

QString raw(uchar byte) {
    // This is the character DecodeText puts in the text for a byte it cannot decode. EncodeText
    // writes it back as that same byte, as the raw-byte rows show.
    return QString(RawByteCharacter(byte));
}

} // namespace

class tst_TextCodec : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fixtureRoundTrip_data();
    void fixtureRoundTrip();
    void decodedCharacters();
    void nulByteIsNotText();
    void detection_data();
    void detection();
    void wavedashFamily_data();
    void wavedashFamily();
    void unencodable_data();
    void unencodable();
    void finalLineEnd_data();
    void finalLineEnd();
};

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
}

void tst_TextCodec::fixtureRoundTrip() {
    QFETCH(QString, file);
    QFETCH(TextEncoding, encoding);
    QFETCH(bool, bom);
    QFETCH(LineEnd, lineEnd);
    QFETCH(bool, hasRawBytes);

    const QByteArray bytes = fixture(file);
    const DecodedText decoded = DecodeText(bytes);
    // Each fixture must be text and decode to its row's format. Encoded again with that format, it
    // must give back exactly its original bytes.
    QVERIFY(!decoded.isBinary);
    QCOMPARE(decoded.format.encoding, encoding);
    QCOMPARE(decoded.format.bom, bom);
    QCOMPARE(decoded.format.lineEnd, lineEnd);
    QCOMPARE(decoded.hasRawBytes, hasRawBytes);
    QVERIFY(decoded.roundTrips);
    // Line ends come out as "\n" only. The file's own kind is kept in format.lineEnd, and
    // EncodeText puts it back.
    QVERIFY(!decoded.text.contains(u'\r'));

    const EncodedText encoded = EncodeText(decoded.text, decoded.format);
    QVERIFY(encoded.ok());
    QCOMPARE(encoded.bytes, bytes);
}

void tst_TextCodec::decodedCharacters() {
    const QString page = DecodeText(fixture(QStringLiteral("cp932-page.html"))).text;
    // Each string must appear somewhere in the decoded page. In the last one, backslash and tilde
    // stay the ASCII characters.
    for (const QString& expected :
         {QStringLiteral("<TITLE>日本語のページ</TITLE></HEAD>\n"),
          QStringLiteral("ｶﾀｶﾅ ﾃｷｽﾄ ｧｨｩ ﾞﾟ｡｢｣､･"), QStringLiteral("①②③ ㈱ № ㍻ Ⅰ ∵ ≒"),
          QStringLiteral("髙橋 﨑 德 纊 ⅰ ￢ ￤"), QStringLiteral("10～20 と 10～20"),
          QStringLiteral("円記号 \\ と チルダ ~")})
        QVERIFY2(page.contains(expected), qPrintable(expected));

    // A file with no final line end decodes without one.
    QCOMPARE(DecodeText(fixture(QStringLiteral("lf-only.html"))).text,
             QStringLiteral("<P>一行目</P>\n<P>二行目</P>\n<P>三行目</P>"));
    QCOMPARE(DecodeText(fixture(QStringLiteral("utf8-bom.html"))).text,
             QStringLiteral("<HTML>\n<P>日本語 ｶﾀｶﾅ 〜 한국어 é € 😀</P>\n</HTML>\n"));
    // Each byte that does not decode becomes its own raw character in place, and decoding carries
    // on normally after it.
    QCOMPARE(DecodeText(fixture(QStringLiteral("invalid-bytes.html"))).text,
             QStringLiteral("ABC ") + raw(0x80) + raw(0xA0) + raw(0xFD) + QStringLiteral(" ") +
                 raw(0x85) + QStringLiteral("@ ") + raw(0x81) + QStringLiteral(" 日本\nend") +
                 raw(0x81));
}

void tst_TextCodec::nulByteIsNotText() {
    const DecodedText decoded = DecodeText(fixture(QStringLiteral("nul-byte.html")));
    // A NUL byte marks the whole input as binary, and no text is returned.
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

    const auto cp932 = TextEncoding::Cp932;
    const auto utf8 = TextEncoding::Utf8;
    const auto crLf = LineEnd::CrLf;
    // With nothing to detect, the format falls back to CP932, no BOM and CRLF.
    QTest::newRow("empty") << QByteArray() << QString() << cp932 << false << crLf << false << true;
    QTest::newRow("ascii is cp932")
        << QByteArray("<P>a</P>") << "<P>a</P>" << cp932 << false << crLf << false << true;
    // A UTF-8 BOM on its own settles the encoding, and the BOM is not part of the text.
    QTest::newRow("bom alone") << QByteArray("\xEF\xBB\xBF") << QString() << utf8 << true << crLf
                               << false << true;
    // After a BOM, bytes that are invalid in UTF-8 are kept as raw characters, and the input still
    // round-trips.
    QTest::newRow("bom keeps invalid bytes")
        << QByteArray("\xEF\xBB\xBF\xE3\x81\x82\xFF") << QStringLiteral("あ") + raw(0xFF) << utf8
        << true << crLf << true << true;
    // Without a BOM, input that is not valid UTF-8 is decoded as CP932.
    QTest::newRow("overlong form is not utf-8")
        << QByteArray("\xC0\xAF") << "ﾀｯ" << cp932 << false << crLf << false << true;
    QTest::newRow("encoded surrogate is not utf-8")
        << QByteArray("\xED\xA0\x80") << QStringLiteral("恝") + raw(0x80) << cp932 << false << crLf
        << true << false;
    // roundTrips is false when encoding the text with the detected format would not rebuild the
    // input. A lone CR and an LF among CRLFs both come back as CRLF, and the duplicate-code row
    // decodes to a character that is written back with another code.
    QTest::newRow("lone CR") << QByteArray("a\rb") << "a\nb" << cp932 << false << crLf << false
                             << false;
    QTest::newRow("mixed line ends")
        << QByteArray("a\r\nb\nc") << "a\nb\nc" << cp932 << false << crLf << false << false;
    QTest::newRow("duplicate CP932 code")
        << QByteArray("\xED\x40") << "纊" << cp932 << false << crLf << false << false;
}

void tst_TextCodec::detection() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    QFETCH(bool, bom);
    QFETCH(LineEnd, lineEnd);
    QFETCH(bool, hasRawBytes);
    QFETCH(bool, roundTrips);

    const DecodedText decoded = DecodeText(bytes);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.format.encoding, encoding);
    QCOMPARE(decoded.format.bom, bom);
    QCOMPARE(decoded.format.lineEnd, lineEnd);
    QCOMPARE(decoded.hasRawBytes, hasRawBytes);
    QCOMPARE(decoded.roundTrips, roundTrips);
}

void tst_TextCodec::wavedashFamily_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    // With a default TextFormat, the wave dash and the full-width tilde give the same two bytes,
    // so either form is accepted on the way out.
    QTest::newRow("wave dash") << QStringLiteral("〜") << QByteArray("\x81\x60");
    QTest::newRow("full-width tilde") << QStringLiteral("～") << QByteArray("\x81\x60");
    QTest::newRow("em dash") << QStringLiteral("—") << QByteArray("\x81\x5C");
    QTest::newRow("minus sign") << QStringLiteral("−") << QByteArray("\x81\x7C");
    QTest::newRow("cent, pound, not")
        << QStringLiteral("¢£¬") << QByteArray("\x81\x91\x81\x92\x81\xCA");
}

void tst_TextCodec::wavedashFamily() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const EncodedText encoded = EncodeText(text, TextFormat());
    QVERIFY(encoded.ok());
    QCOMPARE(encoded.bytes, bytes);
}

void tst_TextCodec::unencodable_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<LineEnd>("lineEnd");
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<QString>("character");
    QTest::addColumn<QByteArray>("bytes");

    const auto cp932 = TextEncoding::Cp932;
    const auto utf8 = TextEncoding::Utf8;
    const auto crLf = LineEnd::CrLf;
    // errorPosition is the index in the text of the first character that cannot be written, and
    // unencodable holds that character. On failure, bytes stays empty.
    QTest::newRow("emoji in cp932") << QStringLiteral("abc😀d") << cp932 << crLf << qsizetype(3)
                                    << QStringLiteral("😀") << QByteArray();
    // The index counts positions in the text, not in the output. With CRLF output, "\n" still
    // counts once, so "é" in "a\n\nbé" is at 4.
    QTest::newRow("position counts a line end once")
        << QStringLiteral("a\n\nbé") << cp932 << crLf << qsizetype(4) << QStringLiteral("é")
        << QByteArray();
    // A CR already in the text counts as one more character, so "€" in "a\r\nb€" is at 4.
    QTest::newRow("stray CR before it") << QStringLiteral("a\r\nb€") << cp932 << crLf
                                        << qsizetype(4) << QStringLiteral("€") << QByteArray();
    // A raw character counts as one position, so "한" after a raw character and "x" is at 2.
    QTest::newRow("after a raw byte") << raw(0x85) + QStringLiteral("x한") << cp932 << crLf
                                      << qsizetype(2) << QStringLiteral("한") << QByteArray();
    // The surrogate pair is reported whole, at its start, index 1.
    QTest::newRow("pair ending like a raw byte")
        << QStringLiteral("a💀") << cp932 << crLf << qsizetype(1) << QStringLiteral("💀")
        << QByteArray();
    // A lone high surrogate cannot be written even as UTF-8, and it is reported on its own.
    QTest::newRow("lone high surrogate in utf-8")
        << QStringLiteral("ab") + QChar(0xD800) << utf8 << crLf << qsizetype(2)
        << QString(QChar(0xD800)) << QByteArray();
    // When everything encodes, errorPosition is -1 and unencodable is empty. Here "\n" is written
    // as the LF the format asks for.
    QTest::newRow("emoji in utf-8") << QStringLiteral("😀\n") << utf8 << LineEnd::Lf << qsizetype(-1)
                                    << QString() << QByteArray("\xF0\x9F\x98\x80\n");
    // Raw characters go back out as their own bytes in either encoding.
    QTest::newRow("raw bytes in cp932")
        << raw(0x80) + QStringLiteral("あ\n") + raw(0xFF) << cp932 << crLf << qsizetype(-1)
        << QString() << QByteArray("\x80\x82\xA0\r\n\xFF");
    QTest::newRow("raw bytes in utf-8")
        << raw(0x80) + QStringLiteral("あ") + raw(0xFF) << utf8 << crLf << qsizetype(-1)
        << QString() << QByteArray("\x80\xE3\x81\x82\xFF");
}

void tst_TextCodec::unencodable() {
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    QFETCH(LineEnd, lineEnd);
    QFETCH(qsizetype, position);
    QFETCH(QString, character);
    QFETCH(QByteArray, bytes);

    const EncodedText encoded = EncodeText(text, {encoding, false, lineEnd});
    QCOMPARE(encoded.errorPosition, position);
    // ok() is true exactly when no position is reported.
    QCOMPARE(encoded.ok(), position < 0);
    QCOMPARE(encoded.unencodable, character);
    QCOMPARE(encoded.bytes, bytes);
}

void tst_TextCodec::finalLineEnd_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<LineEnd>("lineEnd");
    QTest::addColumn<QByteArray>("bytes");

    // WithFinalLineEnd adds one "\n" only when the text lacks one. Empty text gets one, and a
    // blank last line is kept.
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
    // The text is encoded, so the added line end shows in the format's own kind, CRLF or LF.
    QCOMPARE(EncodeText(WithFinalLineEnd(text), {TextEncoding::Cp932, false, lineEnd}).bytes,
             bytes);
}

QTEST_GUILESS_MAIN(tst_TextCodec)
#include "tst_textcodec.moc"
