#include "documents/filedialogs.h"
#include "documents/frmnotepad.h"
#include "documents/recentfiles.h"
#include "markup/usertags.h"
#include "testservices.h"

#include <QInputMethodEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>

using Answer = MessageBoxes::Answer;

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A document window on its own, with what the program would share with it.
struct LoneDocument {
    explicit LoneDocument(TestServices& t)
        : dialogs(t.services)
        , recent(t.settings)
        , tags(t.settings)
        , window(DocumentContext{t.services, dialogs, recent, tags}, 1) {
        window.load(QStringLiteral("<HTML>\r\n"));
        window.show();
    }
    FileDialogs dialogs;
    RecentFiles recent;
    UserTags tags;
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

QTEST_MAIN(tst_frmNotePad)
#include "tst_frmnotepad.moc"
