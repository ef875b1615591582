// The whole page check of the largest page the editor opens, 65000 bytes of
// Japanese HTML, against the markup parser alone on the same page (what the
// check cannot go below) and against decoding the page's bytes, which the
// editor does on every open. checker.sh turns the figures into ratios.
#include "benchpage.h"
#include "checker/pagechecker.h"
#include "encoding/textcodec.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <QtTest>

namespace {

QString largePage() {
    const QString head = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"Shift_JIS\"><title>t</title></head>\n<body>\n");
    const QString foot = QStringLiteral("</body></html>\n");
    return head + BenchPage::page(65000 - BenchPage::cp932Bytes(head + foot) - 200) + foot;
}

} // namespace

class CheckerBench : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void check();
    void parserAlone();
    void decode();
};

void CheckerBench::check() {
    const PageCheckInput input{largePage(), TextEncoding::Cp932, false, QDir::tempPath()};
    QVERIFY(encodeText(input.text, {}).bytes.size() <= 65000);
    QVERIFY(checkPage(input).isEmpty());
    QBENCHMARK {
        checkPage(input);
    }
}

void CheckerBench::parserAlone() {
    const QByteArray utf8 = largePage().toUtf8();
    QBENCHMARK {
        TidyDoc doc = tidyCreate();
        TidyBuffer errors;
        tidyBufInit(&errors);
        tidySetErrorBuffer(doc, &errors);
        tidySetInCharEncoding(doc, "utf8");
        tidyParseString(doc, utf8.constData());
        tidyBufFree(&errors);
        tidyRelease(doc);
    }
}

void CheckerBench::decode() {
    const QByteArray bytes = encodeText(largePage(), {}).bytes;
    QBENCHMARK {
        decodeText(bytes);
    }
}

QTEST_GUILESS_MAIN(CheckerBench)
#include "checker_bench.moc"
