#include "documents/filedialogs.h"
#include "documents/frmnotepad.h"
#include "documents/pagefiles.h"
#include "documents/recentfiles.h"
#include "highlight/viewoptions.h"
#include "markup/usertags.h"
#include "recovery/recoverystore.h"
#include "testfiles.h"
#include "testservices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>

using Answer = MessageBoxes::Answer;

namespace {

// A document window on its own, with what the program would share with it.
struct LoneDocument {
    explicit LoneDocument(TestServices& t)
        : dialogs(t.services)
        , recent(t.settings)
        , tags(t.settings)
        , view(t.settings, nullptr)
        , recovery(t.path(QStringLiteral("recovery")))
        , window(DocumentContext{t.services, dialogs, recent, tags, view, recovery}, 1) {
        window.load(QStringLiteral("<HTML>\r\n"));
        window.show();
    }
    FileDialogs dialogs;
    RecentFiles recent;
    UserTags tags;
    ViewOptions view;
    RecoveryStore recovery;
    frmNotePad window;
};

} // namespace

// The document window owns its file: save, the close prompt and the modified
// state work with no main window at all.
class tst_frmNotePad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveAndClosePromptWithoutAMainWindow();
    void cancelAtThePromptKeepsTheWindow();
    void modifiedFollowsRealEditsOnly();
    void convertRewritesTheDeclarationAsOneUndoStep();
    void convertRefusesWhatTheEncodingCannotHold();
    void declaredCharsetDisagreeingIsAskedOnce();
    void reopenInAChosenEncoding();
    void pasteIsAnUndoStepOfItsOwn();
};

void tst_frmNotePad::saveAndClosePromptWithoutAMainWindow() {
    TestServices t;
    LoneDocument doc(t);
    QSignalSpy closed(&doc.window, &frmNotePad::closed);
    QVERIFY(!doc.window.isModified());
    QTest::keyClicks(doc.window.Text1(), QStringLiteral("abc"));
    QVERIFY(doc.window.isModified());

    const QString path = t.path(QStringLiteral("lone.html"));
    t.messages.answers.enqueue(Answer::Yes);
    t.dialogs.acceptSave(path);
    QVERIFY(doc.window.close());
    QCOMPARE(t.messages.shown.size(), 1);
    QCOMPARE(t.messages.shown[0].text,
             QStringLiteral("[無題:1]\r\nこのﾌｧｲﾙには変更があります。\r\n保存しますか ?"));
    QCOMPARE(t.messages.shown[0].title, QStringLiteral("Velmora"));
    QCOMPARE(t.dialogs.saveRequests.last().proposedName, QStringLiteral("無題.html"));
    QCOMPARE(readAll(path), QByteArray("abc<HTML>\r\n"));
    QCOMPARE(closed.size(), 1);
    QCOMPARE(doc.window.windowTitle(), QStringLiteral("lone.html"));
}

void tst_frmNotePad::cancelAtThePromptKeepsTheWindow() {
    TestServices t;
    LoneDocument doc(t);
    QTest::keyClicks(doc.window.Text1(), QStringLiteral("x"));
    // Yes, then a cancelled save dialog: nothing saved, the window stays.
    t.messages.answers.enqueue(Answer::Yes);
    QVERIFY(!doc.window.close());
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
    QVERIFY(doc.window.isModified());
    QCOMPARE(changes.size(), 1);
    QVERIFY(doc.window.text().startsWith(QStringLiteral("日本")));

    // Undoing back to the opened text is no change either.
    text->undo();
    QVERIFY(!doc.window.isModified());
    QCOMPARE(changes.size(), 2);
}

void tst_frmNotePad::convertRewritesTheDeclarationAsOneUndoStep() {
    TestServices t;
    LoneDocument doc(t);
    doc.window.load(QStringLiteral("<META charset=\"Shift_JIS\">\n<P>あ</P>\n"));
    QTest::keyClicks(doc.window.Text1(), QStringLiteral("x"));
    QVERIFY(doc.window.convertTo({TextEncoding::EucJp, false}));
    QCOMPARE(doc.window.text(), QStringLiteral("x<META charset=\"EUC-JP\">\n<P>あ</P>\n"));
    QCOMPARE(doc.window.file().format.encoding, TextEncoding::EucJp);
    // One undo takes back the rewrite alone, not the typing before it.
    doc.window.Text1()->undo();
    QCOMPARE(doc.window.text(), QStringLiteral("x<META charset=\"Shift_JIS\">\n<P>あ</P>\n"));

    // The next save writes EUC-JP, which the page now declares: nothing asked.
    const QString path = t.path(QStringLiteral("euc.html"));
    doc.window.Text1()->redo();
    t.dialogs.acceptSave(path);
    QVERIFY(doc.window.Save());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("<P>\xA4\xA2</P>\r\n"));
}

void tst_frmNotePad::convertRefusesWhatTheEncodingCannotHold() {
    TestServices t;
    LoneDocument doc(t);
    doc.window.load(QStringLiteral("😀\n"));
    QVERIFY(!doc.window.convertTo({TextEncoding::Cp932, false}));
    QCOMPARE(t.messages.shown.size(), 1);
    QVERIFY(t.messages.shown[0].text.contains(QStringLiteral("U+1F600")));
    QVERIFY(!doc.window.isModified());
    QVERIFY(doc.window.convertTo({TextEncoding::Utf8, true}));
    QVERIFY(doc.window.file().format.bom);
}

void tst_frmNotePad::declaredCharsetDisagreeingIsAskedOnce() {
    TestServices t;
    LoneDocument doc(t);
    const QString path = t.path(QStringLiteral("page.html"));
    doc.window.load(QStringLiteral("<META charset=\"EUC-JP\">\n"));
    t.dialogs.acceptSave(path);
    t.messages.answers.enqueue(Answer::No);
    QVERIFY(!doc.window.Save());
    QCOMPARE(t.messages.shown.size(), 1);
    QVERIFY(t.messages.shown[0].text.contains(QStringLiteral("charset=EUC-JP")));
    QVERIFY(!QFile::exists(path));
    // Answered once: the next save of the same page goes ahead.
    t.dialogs.acceptSave(path);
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
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_TEST_DATA "/page-eucjp.html"), path));
    LoneDocument doc(t);
    std::optional<LoadedPage> page = PageFiles(t.services).ReadPage(nullptr, path);
    QVERIFY(page);
    doc.window.load(page->text, page->file);
    QCOMPARE(doc.window.file().format.encoding, TextEncoding::EucJp);
    QVERIFY(doc.window.text().contains(QStringLiteral("日本語のページ")));

    // Read as Shift_JIS on the user's word: the bytes make no sense there.
    t.messages.answers.enqueue(Answer::Yes); // open it with the stray bytes kept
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
    QGuiApplication::clipboard()->setText(QStringLiteral("P\r\nQ"));
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(text, QStringLiteral("b"));
    QCOMPARE(doc.window.text(), QStringLiteral("aP\nQb"));
    text->undo();
    QCOMPARE(doc.window.text(), QStringLiteral("aP\nQ"));
    text->undo();
    QCOMPARE(doc.window.text(), QStringLiteral("a"));
}

QTEST_MAIN(tst_frmNotePad)
#include "tst_frmnotepad.moc"
