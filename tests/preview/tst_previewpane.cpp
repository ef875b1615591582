/*
 * Drives the main window with the preview pane on and checks what its web view shows: the edited
 * text rather than the saved bytes, relative links resolved against the page's folder, caret and
 * page following each other, and followed links handed to browser 1. Program builds the window
 * around one document loaded from a file written to a temporary folder. evaluate runs a script in
 * the shown page and waits for its answer, and rectOf, inView and bodyText are built on it. Checks
 * wait up to 20 seconds because the pane loads and renders asynchronously.
 */
#include "common/settingsstore.h"
#include "documents/documentmanager.h"
#include "documents/frmnotepad.h"
#include "preview/previewpane.h"
#include "shell/frmmdi.h"
#include "testservices.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

namespace {

// What a script in the shown page returns, waited for.
QVariant evaluate(QWebEngineView* view, const QString& script) {
    // Blocks on the asynchronous runJavaScript callback; after 10 s without an answer it returns a
    // marker string, so a comparison fails with a visible value instead of an empty QVariant.
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return QStringLiteral("(no answer)");
    return result;
}

// The program started with the pane on, one document open from a file
// written by hand.
struct Program {
    TestServices t;
    // Members are initialized in declaration order, so this write runs before mdi is built and the
    // window starts with the pane on.
    bool paneOn = t.settings.WriteSetting(SettingsKeys::Product, QStringLiteral("PreviewPane"),
                                          QStringLiteral("1"));
    frmMDI mdi{t.services};
    frmNotePad* page = nullptr;
    QString path = t.path(QStringLiteral("page.html"));

    // The file is written by hand so it holds exactly the given bytes; the window then gets a
    // known size before Load, and document 1 is given that file with the given encoding and LF
    // line ends.
    explicit Program(const QByteArray& bytes, TextEncoding encoding = TextEncoding::Utf8) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the page");
        file.close();
        mdi.resize(1000, 700);
        mdi.Load();
        page = mdi.documents().document(1);
        DocumentFile saved;
        saved.path = path;
        saved.format.encoding = encoding;
        saved.format.lineEnd = LineEnd::Lf;
        page->load(QString(), saved);
    }
    PreviewControl* control() const { return mdi.findChild<PreviewControl*>(); }
    QWebEngineView* view() const { return mdi.findChild<QWebEngineView*>(); }
    // Where an element stands in the view, in the view's pixels.
    QRectF rectOf(const QString& id) const {
        const QVariantList r =
            evaluate(view(), QStringLiteral("(function(){var r=document.getElementById('%1')"
                                            ".getBoundingClientRect();"
                                            "return [r.left, r.top, r.width, r.height];})()")
                                 .arg(id))
                .toList();
        // Anything other than four numbers, such as a missing element or no answer, gives a null
        // rectangle.
        return r.size() == 4 ? QRectF(r[0].toReal(), r[1].toReal(), r[2].toReal(), r[3].toReal())
                             : QRectF();
    }
    bool inView(const QString& id) const {
        const QRectF r = rectOf(id);
        // An element counts as in view only when it lies wholly between the top and the bottom of
        // the view.
        return !r.isNull() && r.top() >= 0 && r.bottom() <= view()->height();
    }
    // Moves the editor's caret without typing anything, which is what the pane follows.
    void setCaret(int position) const {
        QTextCursor caret(page->Text1()->document());
        caret.setPosition(position);
        page->Text1()->setTextCursor(caret);
    }
    QString bodyText() const {
        return evaluate(view(), QStringLiteral("document.body ? document.body.innerText : ''"))
            .toString();
    }
};

} // namespace

class tst_PreviewPane : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheEditedTextWithoutSaving();
    void caretAndPageFollowEachOther();
    void linksOpenInBrowserOneAndPopUpsAreRefused();
};

// A Shift_JIS page shows in Japanese, and an edit shows without a save: the
// file keeps its bytes.
void tst_PreviewPane::showsTheEditedTextWithoutSaving() {
    // The page's bytes in Cp932; the same text loaded as Unicode must show in the pane while the
    // file keeps these bytes.
    const QByteArray bytes("<html><body><p>\x93\xfa\x96\x7b\x8c\xea</p></body></html>\n");
    Program p(bytes, TextEncoding::Cp932);
    p.page->load(QStringLiteral("<html><body><p>日本語</p></body></html>"), p.page->file());
    QTRY_VERIFY_WITH_TIMEOUT(p.view(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(p.bodyText(), QStringLiteral("日本語"), 20000);
    // A relative style sheet resolves against the page's folder.
    QFile sheet(p.t.path(QStringLiteral("style.css")));
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    sheet.write("p { color: rgb(170, 0, 51); }\n");
    sheet.close();
    // The sheet is named by a relative path and must be found next to page.html.
    p.page->setText(QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"style.css\">"
                                   "</head><body><p>日本語</p></body></html>"));
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(p.view(), QStringLiteral("getComputedStyle(document.querySelector('p')).color")),
        QStringLiteral("rgb(170, 0, 51)"), 20000);

    QPlainTextEdit* text = p.page->Text1();
    QTextCursor caret(text->document());
    caret.setPosition(text->toPlainText().indexOf(QStringLiteral("</p>")));
    text->setTextCursor(caret);
    // The keys are typed just before </p>, so the paragraph's text gains abc.
    QTest::keyClicks(text, QStringLiteral("abc"));
    QTRY_COMPARE_WITH_TIMEOUT(p.bodyText(), QStringLiteral("日本語abc"), 20000);
    QFile file(p.path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The edit reached the pane without a save: the file still holds exactly the bytes it was
    // written with.
    QCOMPARE(file.readAll(), bytes);
}

// Moving the caret scrolls its element into view; a double click on an
// element puts the caret on its start tag and the focus in the text.
void tst_PreviewPane::caretAndPageFollowEachOther() {
    QString text = QStringLiteral("<html><body>\n");
    // Sixty paragraphs, so that in a window 700 pixels high p50 starts out below the bottom of the
    // view.
    for (int n = 1; n <= 60; ++n)
        text += QStringLiteral("<p id=\"p%1\">paragraph %1</p>\n").arg(n);
    text += QStringLiteral("</body></html>");
    Program p(text.toUtf8());
    p.page->load(text, p.page->file());
    p.mdi.show();
    p.mdi.activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(p.view(), 20000);
    // Waits until the last paragraph has been laid out before asking where the others stand.
    QTRY_COMPARE_WITH_TIMEOUT(p.rectOf(QStringLiteral("p60")).isNull(), false, 20000);
    QVERIFY(!p.inView(QStringLiteral("p50")));

    // Three characters into the text paragraph 50 puts the caret inside p50.
    p.setCaret(text.indexOf(QStringLiteral("paragraph 50")) + 3);
    QTRY_VERIFY_WITH_TIMEOUT(p.inView(QStringLiteral("p50")), 20000);

    p.setCaret(0);
    const QRectF target = p.rectOf(QStringLiteral("p48"));
    QVERIFY(p.inView(QStringLiteral("p48")));
    // Mouse events go to the view's focus proxy at view coordinates.
    QWidget* surface = p.view()->focusProxy();
    QVERIFY(surface);
    QTest::mouseDClick(surface, Qt::LeftButton, {}, target.center().toPoint());
    // The caret lands on the < of p48's start tag.
    QTRY_COMPARE_WITH_TIMEOUT(p.page->Text1()->textCursor().position(),
                              text.indexOf(QStringLiteral("<p id=\"p48\">")), 20000);
    QTRY_COMPARE(QApplication::focusWidget(), p.page->Text1());
}

// A link followed in the pane starts browser 1 with its address (a local
// page by its path) and the pane keeps the document; window.open opens
// nothing.
void tst_PreviewPane::linksOpenInBrowserOneAndPopUpsAreRefused() {
    const QString text =
        QStringLiteral("<html><body><p><a id=\"out\" href=\"http://example.org/x\">out</a></p>"
                       "<p><a id=\"local\" href=\"other.html\">local</a></p></body></html>");
    Program p(text.toUtf8());
    p.t.settings.WriteSetting(SettingsKeys::Product, QStringLiteral("Browser1"),
                              QStringLiteral("/usr/bin/somebrowser"));
    p.page->load(text, p.page->file());
    p.mdi.show();
    QTRY_VERIFY_WITH_TIMEOUT(p.view(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(p.rectOf(QStringLiteral("local")).isNull(), false, 20000);
    QWidget* surface = p.view()->focusProxy();
    QVERIFY(surface);

    // Both links are clicked before any check, and neither may replace the document shown in the
    // pane.
    for (const QString& id : {QStringLiteral("out"), QStringLiteral("local")}) {
        const QPoint at = p.rectOf(id).center().toPoint();
        QTest::mouseClick(surface, Qt::LeftButton, {}, at);
    }
    QTRY_COMPARE_WITH_TIMEOUT(p.t.launcher.calls.size(), 2, 20000);
    QCOMPARE(p.t.launcher.calls[0].program, QStringLiteral("/usr/bin/somebrowser"));
    QCOMPARE(p.t.launcher.calls[0].arguments, QStringList{QStringLiteral("http://example.org/x")});
    // A local link is launched as a file path resolved against the page's folder, not as a URL.
    QCOMPARE(p.t.launcher.calls[1].arguments, QStringList{p.t.path(QStringLiteral("other.html"))});

    // window.open returns null when the pop-up is refused, and no third launch follows.
    QCOMPARE(evaluate(p.view(), QStringLiteral("window.open('other.html') === null")), true);
    // The body text is still the document's, so the pane did not navigate away.
    QCOMPARE(p.bodyText(), QStringLiteral("out\n\nlocal"));
    QCOMPARE(p.t.launcher.calls.size(), 2);
}

QTEST_MAIN(tst_PreviewPane)
#include "tst_previewpane.moc"
