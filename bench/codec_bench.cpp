// Opening (finding the encoding and decoding) and saving the largest page the
// editor opens, 65000 bytes of Japanese HTML, in every encoding it reads,
// against the same page in CP932. codec.sh turns the figures into ratios.
#include "encoding/textcodec.h"

#include <QtTest>

Q_DECLARE_METATYPE(TextEncoding)

namespace {

const QString Line = QStringLiteral("<P>日本語の本文です。ここにﾃｷｽﾄを書きます。</P>\n");
// With characters that CP932 holds under two codes.
const QString TwinsLine = QStringLiteral("<P>日本語の本文です。≒ 纊 ∵ ￢</P>\n");

// The page in the format, in as many whole lines as fit in 65000 bytes.
QByteArray largePage(TextFormat format, const QString& line = Line) {
    const bool bom = format.bom;
    format.bom = false;
    const qsizetype lineSize = encodeText(line, format).bytes.size();
    format.bom = bom;
    const qsizetype room = 65000 - (bom ? 3 : 0);
    return encodeText(line.repeated(room / lineSize), format).bytes;
}

} // namespace

class CodecBench : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void open_data() { pages(); }
    void open();
    void save_data() { pages(); }
    void save();

private:
    void pages();
};

void CodecBench::pages() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");

    const auto page = [](const char* name, TextEncoding encoding, bool bom = false) {
        const QByteArray bytes = largePage({encoding, bom, LineEnd::CrLf});
        QVERIFY(bytes.size() <= 65000 && bytes.size() > 64000);
        QTest::newRow(name) << bytes << encoding;
    };
    page("cp932", TextEncoding::Cp932);
    page("euc-jp", TextEncoding::EucJp);
    page("iso-2022-jp", TextEncoding::Iso2022Jp);
    page("utf-8", TextEncoding::Utf8);
    page("utf-8 bom", TextEncoding::Utf8, true);
    page("utf-16le bom", TextEncoding::Utf16Le, true);
    page("utf-16be bom", TextEncoding::Utf16Be, true);

    // Every line holds characters under codes other than the converter's:
    // the most the editor has to remember of a file.
    QByteArray twins = largePage({}, TwinsLine);
    twins.replace("\x81\xE0", "\x87\x90").replace("\xFA\x5C", "\xED\x40");
    twins.replace("\x81\xE6", "\xFA\x5B").replace("\x81\xCA", "\xEE\xF9");
    QTest::newRow("cp932 twin codes") << twins << TextEncoding::Cp932;
    // A stray byte near the end: UTF-8 all the same.
    QByteArray stray = largePage({TextEncoding::Utf8, false, LineEnd::CrLf});
    stray[stray.size() - 10] = '\xE9';
    QTest::newRow("utf-8 stray byte") << stray << TextEncoding::Utf8;
}

void CodecBench::open() {
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    QCOMPARE(decodeText(bytes).format.encoding, encoding);
    QBENCHMARK {
        decodeText(bytes);
    }
}

void CodecBench::save() {
    QFETCH(QByteArray, bytes);
    const DecodedText page = decodeText(bytes);
    QCOMPARE(encodeText(page.text, page.format).bytes, bytes);
    QBENCHMARK {
        encodeText(page.text, page.format);
    }
}

QTEST_GUILESS_MAIN(CodecBench)
#include "codec_bench.moc"
