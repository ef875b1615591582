// Find and replace on the largest page the editor opens (65000 bytes of CP932
// Japanese, a match on every line) against the same on a one-line page, in a
// real text box through the find dialogs, and the bare replacing pass over
// the text. find.sh turns the figures into ratios.
#include "benchpage.h"
#include "common/textboxedit.h"
#include "editing/finddialogs.h"
#include "editing/findnext.h"
#include "editing/frmfind.h"
#include "editing/textreplace.h"
#include "testservices.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

class FindBench : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void findNextPress_data() { pages(); }
    void findNextPress();
    void findUpExpression_data() { pages(); }
    void findUpExpression();
    void replaceAllInTextBox_data() { pages(); }
    void replaceAllInTextBox();
    void replaceAllPass_data() { pages(); }
    void replaceAllPass();

private:
    void pages();
    void load(const QString& name);
    TestServices t;
    FindState state;
    QPlainTextEdit textBox;
    FindDialogs dialogs{t.services, state, [this] { return &textBox; }, nullptr};
    QMap<QString, QString> texts;
};

void FindBench::initTestCase() {
    texts[QStringLiteral("one-line")] = BenchPage::Line;
    texts[QStringLiteral("65000")] = BenchPage::page(65000);
    QVERIFY(BenchPage::cp932Bytes(texts[QStringLiteral("65000")]) > 60000);
}

void FindBench::pages() {
    QTest::addColumn<QString>("name");
    QTest::newRow("one-line") << QStringLiteral("one-line");
    QTest::newRow("65000") << QStringLiteral("65000");
}

void FindBench::load(const QString& name) {
    textBox.setPlainText(texts.value(name));
    state = FindState();
    state.FindText = QStringLiteral("ﾃｷｽﾄ");
    state.ReplaceText = QStringLiteral("テキスト");
}

// F3 from the top of the page: finds the match on the first line.
void FindBench::findNextPress() {
    QFETCH(QString, name);
    load(name);
    QBENCHMARK {
        textBox.moveCursor(QTextCursor::Start);
        dialogs.findNext();
    }
    QVERIFY(textBox.textCursor().hasSelection());
}

// Upward with an expression from the end of the page: every match ahead of
// the caret is passed on the way to the last one.
void FindBench::findUpExpression() {
    QFETCH(QString, name);
    load(name);
    state.FindText = QStringLiteral("ﾃ.ｽﾄ");
    state.RegularExpression = true;
    state.direction = FindDirection::Backward;
    QBENCHMARK {
        textBox.moveCursor(QTextCursor::End);
        dialogs.findNext();
    }
    QVERIFY(textBox.textCursor().hasSelection());
}

// "すべて置換" in the replace dialog: one undoable edit in the text box, then
// its undo.
void FindBench::replaceAllInTextBox() {
    QFETCH(QString, name);
    load(name);
    dialogs.showReplace();
    auto* replaceAll = dialogs.replaceDialog()->findChild<QPushButton*>("cmdReplaceAll");
    QVERIFY(replaceAll && replaceAll->isEnabled());
    QBENCHMARK {
        replaceAll->click();
        textBox.undo();
    }
    QCOMPARE(textBoxText(&textBox), texts.value(name));
    QCOMPARE(t.messages.shown.constLast().text,
             QStringLiteral("%1 個の項目を置換しました。").arg(texts.value(name).count(u'\n')));
    dialogs.closeAll();
}

// The replacing pass alone, over the text as a string.
void FindBench::replaceAllPass() {
    QFETCH(QString, name);
    load(name);
    const QString text = texts.value(name);
    int count = 0;
    QBENCHMARK {
        count = replaceAll(text, state).count;
    }
    QCOMPARE(count, int(text.count(u'\n')));
}

QTEST_MAIN(FindBench)
#include "find_bench.moc"
