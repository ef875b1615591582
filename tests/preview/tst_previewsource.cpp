#include "html/htmltree.h"
#include "preview/previewsource.h"

#include <QtTest>

class tst_PreviewSource : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void annotatesStartTagsOnly_data();
    void annotatesStartTagsOnly();
    void elementAtCaret_data();
    void elementAtCaret();
    void bytesAndCharsetAsSaved_data();
    void bytesAndCharsetAsSaved();
    void resolvesAgainstTheDocumentsFolder();
};

// Every start tag gets its "<" offset right after its name; end tags,
// comments, doctypes and the insides of scripts and style sheets get nothing.
void tst_PreviewSource::annotatesStartTagsOnly_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("annotated");
    QTest::newRow("nested") << QStringLiteral("<P>a<B>b</B></P>")
                            << QStringLiteral(
                                   "<P data-velmora-at=\"0\">a<B data-velmora-at=\"4\">b</B></P>");
    QTest::newRow("attributes and void")
        << QStringLiteral("<img src=\"a>b.png\"/><br>")
        << QStringLiteral("<img data-velmora-at=\"0\" src=\"a>b.png\"/>"
                          "<br data-velmora-at=\"20\">");
    QTest::newRow("comment, doctype, script")
        << QStringLiteral("<!DOCTYPE html><!-- <p> --><script>if (a<b) x='<i>';</script>")
        << QStringLiteral("<!DOCTYPE html><!-- <p> --><script data-velmora-at=\"27\">"
                          "if (a<b) x='<i>';</script>");
    QTest::newRow("Japanese before the tag")
        << QStringLiteral("あいう<em>え</em>")
        << QStringLiteral("あいう<em data-velmora-at=\"3\">え</em>");
}

void tst_PreviewSource::annotatesStartTagsOnly() {
    QFETCH(QString, text);
    QFETCH(QString, annotated);
    QCOMPARE(SourceMap(text, HtmlTree::build(text)).annotate(text), annotated);
}

void tst_PreviewSource::elementAtCaret_data() {
    // Start tags at 0 (body), 6 (p), 13 (b), 29 (p), 36 (ul), 40 and 45 (li).
    const QString page = QStringLiteral("<body><p>one <b>two</b> three<p>four<ul><li>x<li>y</ul>");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("element");
    QTest::newRow("before any tag") << QStringLiteral("ab<p>") << 1 << -1;
    QTest::newRow("inside a start tag") << page << 7 << 6;
    QTest::newRow("in the text of p") << page << 10 << 6;
    QTest::newRow("in b") << page << 17 << 13;
    QTest::newRow("after b closed, back in p") << page << 25 << 6;
    QTest::newRow("second p closes the first") << page << 33 << 29;
    QTest::newRow("first li") << page << 44 << 40;
    QTest::newRow("li closes li") << page << 49 << 45;
    QTest::newRow("after the list") << page + QStringLiteral(" tail") << 57 << 0;
    QTest::newRow("after everything closed") << QStringLiteral("<p>a</p> z") << 9 << 0;
}

void tst_PreviewSource::elementAtCaret() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, element);
    QCOMPARE(SourceMap(text, HtmlTree::build(text)).elementAt(caret), element);
}

// The engine reads the bytes a save would write, in the charset it would
// name, so a Japanese page renders as it will from its file.
void tst_PreviewSource::bytesAndCharsetAsSaved_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("charset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Shift_JIS") << QStringLiteral("<p>あ～</p>") << int(TextEncoding::Cp932)
                               << QStringLiteral("Shift_JIS")
                               << QByteArray("<p data-velmora-at=\"0\">\x82\xa0\x81\x60</p>\r\n");
    QTest::newRow("EUC-JP") << QStringLiteral("<p>あ</p>") << int(TextEncoding::EucJp)
                            << QStringLiteral("EUC-JP")
                            << QByteArray("<p data-velmora-at=\"0\">\xa4\xa2</p>\r\n");
    // An emoji has no Shift_JIS code: the copy becomes UTF-8 with its mark
    // and its declaration names UTF-8, as the browser preview writes it.
    QTest::newRow("Shift_JIS page with an emoji")
        << QStringLiteral("<meta charset=\"Shift_JIS\">\U0001F600") << int(TextEncoding::Cp932)
        << QStringLiteral("UTF-8")
        << QByteArray(
               "\xef\xbb\xbf<meta data-velmora-at=\"0\" charset=\"UTF-8\">\xf0\x9f\x98\x80\r\n");
}

void tst_PreviewSource::bytesAndCharsetAsSaved() {
    QFETCH(QString, text);
    QFETCH(int, encoding);
    QFETCH(QString, charset);
    QFETCH(QByteArray, bytes);
    TextFormat format;
    format.encoding = TextEncoding(encoding);
    const PreviewContent content = previewContent(text, QStringLiteral("/pages/a.html"), format);
    QCOMPARE(content.charset, charset);
    QCOMPARE(content.bytes, bytes);
    QCOMPARE(content.mimeType(), QStringLiteral("text/html;charset=") + charset);
}

// Relative addresses resolve against the page's own file (a BASE HREF in
// the page wins in the engine, so the page is left as written); an untitled
// page resolves nothing and the note says so.
void tst_PreviewSource::resolvesAgainstTheDocumentsFolder() {
    const QString text = QStringLiteral("<base href=\"http://example.org/\"><img src=\"a.png\">");
    const PreviewContent saved = previewContent(text, QStringLiteral("/pages/sub/a b.html"), {});
    QCOMPARE(saved.baseUrl, QUrl::fromLocalFile(QStringLiteral("/pages/sub/a b.html")));
    QCOMPARE(saved.folder, QStringLiteral("/pages/sub"));
    QVERIFY(saved.note.isEmpty());
    QVERIFY(saved.bytes.contains("<base data-velmora-at=\"0\" href=\"http://example.org/\">"));

    const PreviewContent untitled = previewContent(text, QString(), {});
    QVERIFY(untitled.baseUrl.isEmpty());
    QVERIFY(untitled.folder.isEmpty());
    QCOMPARE(untitled.note, PreviewNotes::Untitled);
}

QTEST_GUILESS_MAIN(tst_PreviewSource)
#include "tst_previewsource.moc"
