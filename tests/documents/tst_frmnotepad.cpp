/*
 * Drives a single document window that has no main window around it, with test doubles for message
 * boxes and file dialogs. Typed keys, input method events, menu actions, and undo and redo go in.
 * The tests then check the prompts shown, the bytes written to disk, and the window's modified
 * state and file format. Each test builds its own TestServices, queues the answers its prompts
 * will get, and accepts a save dialog path before any save that needs one. A save dialog with no
 * accepted path is cancelled. Conversions and charset rewrites are checked to undo and redo as a
 * single step.
 */
#include "common/qtseams.h"
#include "documents/filedialogs.h"
#include "documents/frmnotepad.h"
#include "documents/recentfiles.h"
#include "encoding/charsetdeclaration.h"
#include "highlight/viewoptions.h"
#include "markup/usertags.h"
#include "modaldriver.h"
#include "pagefiles/pagefiles.h"
#include "testfiles.h"
#include "testservices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>

using Answer = MessageBoxes::Answer;

namespace {

// A document window on its own, with what the program would share with it.
struct LoneDocument {
    // Uses the test services' own AppServices. The two-argument form lets a test supply real
    // message boxes instead.
    explicit LoneDocument(TestServices& t)
        : LoneDocument(t, t.services) {}
    LoneDocument(TestServices& t, const AppServices& services)
        : dialogs(services)
        , recent(t.settings)
        , tags(t.settings)
        , view(t.settings, nullptr)
        , window(DocumentContext{services, dialogs, recent, tags, view}, 1) {
        // Every lone document starts with this one line, loaded as slot 1, which is why an
        // untitled prompt reads as number 1.
        window.load(QStringLiteral("<HTML>\r\n"));
        window.show();
    }
    FileDialogs dialogs;
    RecentFiles recent;
    UserTags tags;
    ViewOptions view;
    // Must stay declared after dialogs, recent, tags and view, because its context refers to them
    // and members are initialised in declaration order.
    frmNotePad window;
};

// A Shift_JIS page that declares so, opened from its file.
const QByteArray ShiftJisPage = "<META charset=\"Shift_JIS\">\r\n<P>\x82\xa0</P>\r\n";

// Writes the page to path and opens it through PageFiles, so the window gets the encoding read
// from the file. If reading fails, the window keeps its starting text.
frmNotePad& openPage(LoneDocument& doc, TestServices& t, const QString& path) {
    writeAll(path, ShiftJisPage);
    const std::optional<LoadedPage> page = PageFiles(t.services).readPage(nullptr, path);
    if (page)
        doc.window.load(page->text, page->file);
    return doc.window;
}

// Looks through the convert menu for the item matching both the encoding and the BOM choice,
// returning nullptr when none matches.
QAction* convertItem(const frmNotePad& window, TextEncoding encoding, bool bom) {
    for (const auto& [item, choice] : window.programMenus().convertItems)
        if (choice.encoding == encoding && choice.bom == bom)
            return item;
    return nullptr;
}

// The end of the close prompt after the bracketed document name, for tests where that name is a
// file path rather than the untitled one.
const QString ClosePromptEnd =
    QStringLiteral("]\r\nこのﾌｧｲﾙには変更があります。\r\n保存しますか ?");

} // namespace

// The document window owns its file: save, the close prompt and the modified
// state work with no main window at all.
class tst_frmNotePad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveAndClosePromptWithoutAMainWindow();
    void cancelAtThePromptKeepsTheWindow();
    void modifiedFollowsRealEditsOnly();
    void convertSavesAndUndoesAsOneStep();
    void convertOfAnUntitledPageAsksForAName();
    void utf8FallbackRewritesTheDeclarationAsOneUndoStep();
    void enterAtTheSizeQuestionWritesNothing();
    void declaredCharsetDisagreeingIsAskedOnce();
    void reopenInAChosenEncoding();
    void pasteIsAnUndoStepOfItsOwn();
};

void tst_frmNotePad::saveAndClosePromptWithoutAMainWindow() {
    TestServices t;
    LoneDocument doc(t);
    QSignalSpy closed(&doc.window, &frmNotePad::closed);
    QVERIFY(!doc.window.isModified());
    // Typing goes in at the cursor, which sits at the start after load, so the saved bytes begin
    // with abc before <HTML>.
    QTest::keyClicks(doc.window.Text1(), QStringLiteral("abc"));
    QVERIFY(doc.window.isModified());

    const QString path = t.path(QStringLiteral("lone.html"));
    // Yes at the close prompt leads to the save dialog, which acceptSave answers with path. The
    // close then succeeds because the save did.
    t.messages.answers.enqueue(Answer::Yes);
    t.dialogs.acceptSave(path);
    QVERIFY(doc.window.close());
    QCOMPARE(t.messages.shown.size(), 1);
    QCOMPARE(t.messages.shown[0].text,
             QStringLiteral("[無題:1]\r\nこのﾌｧｲﾙには変更があります。\r\n保存しますか ?"));
    QCOMPARE(t.messages.shown[0].title, QStringLiteral("Velmora"));
    // An untitled page is offered a default name in the save dialog.
    QCOMPARE(t.dialogs.saveRequests.last().proposedName, QStringLiteral("無題.html"));
    QCOMPARE(readAll(path), QByteArray("abc<HTML>\r\n"));
    QCOMPARE(closed.size(), 1);
    // After saving, the window takes the file's name as its title.
    QCOMPARE(doc.window.windowTitle(), QStringLiteral("lone.html"));
}

void tst_frmNotePad::cancelAtThePromptKeepsTheWindow() {
    TestServices t;
    LoneDocument doc(t);
    QTest::keyClicks(doc.window.Text1(), QStringLiteral("x"));
    // Yes, then a cancelled save dialog: nothing saved, the window stays.
    t.messages.answers.enqueue(Answer::Yes);
    QVERIFY(!doc.window.close());
    // Yes with no accepted save path cancels the dialog, and Cancel at the prompt refuses the
    // close too. Either way the edit stays pending, and only No closes the window without saving.
    t.messages.answers.enqueue(Answer::Cancel);
    QVERIFY(!doc.window.close());
    QVERIFY(doc.window.isModified());
    t.messages.answers.enqueue(Answer::No);
    QVERIFY(doc.window.close());
}

void tst_frmNotePad::modifiedFollowsRealEditsOnly() {
    TestServices t;
    LoneDocument doc(t);
    QSignalSpy changes(&doc.window, &frmNotePad::modifiedChanged);
    QPlainTextEdit* text = doc.window.Text1();
    text->setFocus();

    // An input method composing Japanese is no edit until it commits.
    QInputMethodEvent composing(QStringLiteral("にほん"), {});
    QCoreApplication::sendEvent(text, &composing);
    QVERIFY(!doc.window.isModified());
    QVERIFY(changes.isEmpty());

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("日本"));
    QCoreApplication::sendEvent(text, &commit);
    // The commit is the first real edit, so modified turns on with exactly one modifiedChanged
    // signal.
    QVERIFY(doc.window.isModified());
    QCOMPARE(changes.size(), 1);
    QVERIFY(doc.window.text().startsWith(QStringLiteral("日本")));

    // Undoing back to the opened text is no change either.
    text->undo();
    // Undoing the commit returns to the loaded text, so modified turns off and a second signal is
    // counted.
    QVERIFY(!doc.window.isModified());
    QCOMPARE(changes.size(), 2);
}

void tst_frmNotePad::convertSavesAndUndoesAsOneStep() {
    TestServices t;
    LoneDocument doc(t);
    const QString path = t.path(QStringLiteral("page.html"));
    // The page's declaration says Shift_JIS, so it opens as Cp932.
    frmNotePad& window = openPage(doc, t, path);
    QCOMPARE(window.file().format.encoding, TextEncoding::Cp932);
    // This typed x is an edit made before the conversion; the undo below must stop at it.
    QTest::keyClicks(window.Text1(), QStringLiteral("x"));
    QSignalSpy fileChanged(&window, &frmNotePad::fileChanged);

    // Triggering the item saves straight away in the new encoding and rewrites the charset
    // declaration. The typed x is written with it, so the window is no longer modified.
    convertItem(window, TextEncoding::EucJp, false)->trigger();
    // Written at once, in EUC-JP, declaring it; nothing asked.
    QCOMPARE(readAll(path), QByteArray("x<META charset=\"EUC-JP\">\r\n<P>\xa4\xa2</P>\r\n"));
    QVERIFY(t.messages.shown.isEmpty());
    QVERIFY(!window.isModified());
    QCOMPARE(window.file().format.encoding, TextEncoding::EucJp);
    QVERIFY(convertItem(window, TextEncoding::EucJp, false)->isChecked());

    // One undo takes back the rewrite and the encoding, not the typing before.
    fileChanged.clear();
    window.Text1()->undo();
    // window.text() gives LF line ends even though the file holds CRLF.
    QCOMPARE(window.text(), QStringLiteral("x<META charset=\"Shift_JIS\">\n<P>あ</P>\n"));
    QCOMPARE(window.file().format.encoding, TextEncoding::Cp932);
    // The encoding going back on undo is reported through fileChanged, which the cleared spy
    // catches.
    QVERIFY(!fileChanged.isEmpty());
    QVERIFY(convertItem(window, TextEncoding::Cp932, false)->isChecked());
    QVERIFY(!convertItem(window, TextEncoding::EucJp, false)->isChecked());
    // The file is EUC-JP, the document Shift_JIS again: that is a change.
    QVERIFY(window.isModified());
    // Redo brings the conversion back, which is what the file holds.
    window.Text1()->redo();
    // Redo restores EUC-JP, matching the bytes on disk, so modified clears.
    QCOMPARE(window.file().format.encoding, TextEncoding::EucJp);
    QVERIFY(!window.isModified());
    // Undoes again, leaving the Shift_JIS document unsaved for the close below.
    window.Text1()->undo();

    // Closing asks; saving then writes Shift_JIS again, the bytes it was read from.
    t.messages.answers.enqueue(Answer::Yes);
    QVERIFY(window.close());
    QCOMPARE(t.messages.shown.size(), 1);
    QVERIFY(t.messages.shown[0].text.endsWith(ClosePromptEnd));
    // The saved bytes are the fixture with x in front, written as Shift_JIS with CRLF.
    QCOMPARE(readAll(path), QByteArray("x") + ShiftJisPage);
}

void tst_frmNotePad::convertOfAnUntitledPageAsksForAName() {
    TestServices t;
    LoneDocument doc(t);
    doc.window.load(QStringLiteral("😀\n"));
    // A cancelled dialog converts nothing.
    QVERIFY(!doc.window.convertTo({TextEncoding::Utf8, true}));
    QCOMPARE(t.dialogs.saveRequests.size(), 1);
    QCOMPARE(doc.window.file().format.encoding, TextEncoding::Cp932);

    // What the encoding cannot hold refuses the conversion, naming it.
    const QString path = t.path(QStringLiteral("emoji.html"));
    t.dialogs.acceptSave(path);
    // The name is taken, but EUC-JP cannot hold the emoji. An Ok-only message names the character
    // with its code point, nothing is written, and the page stays untitled.
    QVERIFY(!doc.window.convertTo({TextEncoding::EucJp, false}));
    QCOMPARE(t.messages.shown.size(), 1);
    QCOMPARE(t.messages.shown[0].text,
             QStringLiteral("「😀」(U+1F600) は EUC-JP で保存できない文字です。"));
    QCOMPARE(t.messages.shown[0].buttons, MessageBoxes::Buttons::Ok);
    QVERIFY(!QFile::exists(path));
    QVERIFY(doc.window.isUntitled());

    t.dialogs.acceptSave(path);
    QVERIFY(doc.window.convertTo({TextEncoding::Utf8, true}));
    // The file gets the UTF-8 BOM bytes, then the emoji with its LF written as CRLF. The window
    // adopts both the path and the BOM flag.
    QCOMPARE(readAll(path), QByteArray("\xef\xbb\xbf\xf0\x9f\x98\x80\r\n"));
    QCOMPARE(doc.window.file().path, path);
    QVERIFY(doc.window.file().format.bom);
    QVERIFY(!doc.window.isModified());
}

void tst_frmNotePad::utf8FallbackRewritesTheDeclarationAsOneUndoStep() {
    TestServices t;
    LoneDocument doc(t);
    const QString path = t.path(QStringLiteral("page.html"));
    frmNotePad& window = openPage(doc, t, path);
    // The emoji goes after the last line end, so the text ends without one and the save appends
    // CRLF.
    window.Text1()->moveCursor(QTextCursor::End);
    window.Text1()->insertPlainText(QStringLiteral("😀"));

    t.messages.answers.enqueue(Answer::Yes);
    // The page already has a file, so no save dialog appears. Yes to the UTF-8 question saves as
    // UTF-8 and rewrites the Shift_JIS declaration to UTF-8.
    QVERIFY(window.Save());
    QCOMPARE(t.messages.shown.size(), 1);
    QCOMPARE(t.messages.shown[0].text,
             QStringLiteral("「😀」(U+1F600) は Shift_JIS で保存できない文字です。\r\n"
                            "UTF-8 で保存しますか ?"));
    QCOMPARE(formatLabel(window.file().format), QStringLiteral("UTF-8  CRLF"));
    QVERIFY(!window.isModified());

    // Read back as a browser would: UTF-8, saying so.
    const QByteArray bytes = readAll(path);
    QCOMPARE(bytes, QByteArray("<META charset=\"UTF-8\">\r\n<P>\xe3\x81\x82</P>\r\n"
                               "\xf0\x9f\x98\x80\r\n"));
    // The declaration scan of the written bytes and a fresh read through PageFiles agree on UTF-8.
    QCOMPARE(findCharsetDeclaration(bytes).encoding, TextEncoding::Utf8);
    const std::optional<LoadedPage> reread = PageFiles(t.services).readPage(nullptr, path);
    QVERIFY(reread);
    QCOMPARE(reread->file.format.encoding, TextEncoding::Utf8);

    // One undo brings the old declaration and encoding back; the emoji stays.
    window.Text1()->undo();
    QCOMPARE(window.text(), QStringLiteral("<META charset=\"Shift_JIS\">\n<P>あ</P>\n😀"));
    QCOMPARE(window.file().format.encoding, TextEncoding::Cp932);
    // The document is modified again, since the file on disk is UTF-8 while the document is back
    // to Shift_JIS.
    QVERIFY(window.isModified());
}

void tst_frmNotePad::enterAtTheSizeQuestionWritesNothing() {
    TestServices t;
    // Real message boxes are used here, so the size question is a true modal QMessageBox.
    QtMessageBoxes boxes;
    LoneDocument doc(t, AppServices{boxes, t.dialogs, t.launcher, t.clock, t.settings});
    const QString path = t.path(QStringLiteral("large.html"));
    // SizeLimit characters plus the CRLF a save appends come to SizeLimit + 2 bytes, which is over
    // the limit, so saving asks first.
    doc.window.setText(QString(PageFiles::SizeLimit, u'a'));
    QString asked;
    // When a modal QMessageBox shows, its text is recorded and Return presses its default button.
    WhenModalShown([](const QWidget* modal) { return qobject_cast<const QMessageBox*>(modal); },
                   [&asked](QWidget* box) {
                       asked = static_cast<QMessageBox*>(box)->text();
                       QTest::keyClick(box, Qt::Key_Return);
                   });
    t.dialogs.acceptSave(path);
    // Return at the size question declines, so Save fails, no file appears and the edits stay
    // unsaved.
    QVERIFY(!doc.window.Save());
    QVERIFY(asked.contains(QStringLiteral("65000")));
    QVERIFY(!QFile::exists(path));
    QVERIFY(doc.window.isModified());
}

void tst_frmNotePad::declaredCharsetDisagreeingIsAskedOnce() {
    TestServices t;
    LoneDocument doc(t);
    const QString path = t.path(QStringLiteral("page.html"));
    // The page declares EUC-JP while it saves as Cp932, so the first save asks about the mismatch.
    doc.window.load(QStringLiteral("<META charset=\"EUC-JP\">\n"));
    t.dialogs.acceptSave(path);
    t.messages.answers.enqueue(Answer::No);
    // No stops the save before anything is written.
    QVERIFY(!doc.window.Save());
    QCOMPARE(t.messages.shown.size(), 1);
    QVERIFY(t.messages.shown[0].text.contains(QStringLiteral("charset=EUC-JP")));
    QVERIFY(!QFile::exists(path));
    // Answered once: the next save of the same page goes ahead.
    t.dialogs.acceptSave(path);
    // With a path accepted again, the mismatch is not asked a second time, so the count of shown
    // messages stays at 1.
    QVERIFY(doc.window.Save());
    QCOMPARE(t.messages.shown.size(), 1);
    // A page that says what it is saved in is never asked about.
    LoneDocument agreeing(t);
    agreeing.window.load(QStringLiteral("<META charset=\"Shift_JIS\">\n"));
    t.dialogs.acceptSave(t.path(QStringLiteral("sjis.html")));
    QVERIFY(agreeing.window.Save());
    QCOMPARE(t.messages.shown.size(), 1);
}

void tst_frmNotePad::reopenInAChosenEncoding() {
    TestServices t;
    const QString path = t.path(QStringLiteral("page.html"));
    // Works on a copy of the EUC-JP fixture at path.
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_TEST_DATA "/page-eucjp.html"), path));
    LoneDocument doc(t);
    std::optional<LoadedPage> page = PageFiles(t.services).readPage(nullptr, path);
    QVERIFY(page);
    doc.window.load(page->text, page->file);
    QCOMPARE(doc.window.file().format.encoding, TextEncoding::EucJp);
    QVERIFY(doc.window.text().contains(QStringLiteral("日本語のページ")));

    // Read as Shift_JIS on the user's word: the bytes make no sense there.
    t.messages.answers.enqueue(Answer::Yes); // open it with the stray bytes kept
    // reopenAs reads the file again in the given encoding and replaces the text. The result counts
    // as unmodified.
    QVERIFY(doc.window.reopenAs(TextEncoding::Cp932));
    QCOMPARE(doc.window.file().format.encoding, TextEncoding::Cp932);
    QVERIFY(!doc.window.text().contains(QStringLiteral("日本語のページ")));
    QVERIFY(!doc.window.isModified());
    // And back.
    QVERIFY(doc.window.reopenAs(TextEncoding::EucJp));
    QVERIFY(doc.window.text().contains(QStringLiteral("日本語のページ")));
}

void tst_frmNotePad::pasteIsAnUndoStepOfItsOwn() {
    TestServices t;
    LoneDocument doc(t);
    doc.window.load(QString());
    QPlainTextEdit* text = doc.window.Text1();
    QTest::keyClicks(text, QStringLiteral("a"));
    // The clipboard holds a CRLF, which the editor keeps as a single LF, as the comparison below
    // shows.
    QGuiApplication::clipboard()->setText(QStringLiteral("P\r\nQ"));
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(text, QStringLiteral("b"));
    QCOMPARE(doc.window.text(), QStringLiteral("aP\nQb"));
    // The first undo removes only the b typed after the paste. The second removes the paste,
    // leaving the a typed before it.
    text->undo();
    QCOMPARE(doc.window.text(), QStringLiteral("aP\nQ"));
    text->undo();
    QCOMPARE(doc.window.text(), QStringLiteral("a"));
}

QTEST_MAIN(tst_frmNotePad)
#include "tst_frmnotepad.moc"
