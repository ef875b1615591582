// What the Japanese text tools cost on the largest page the editor opens
// (65000 bytes): the reader's character count, against one plain pass over
// the same text; typing a character in a document's text box with the marks
// on wide spaces drawn, against the same text box with the marks off.
// japanesetext.sh turns the figures into ratios.
#include "benchpage.h"

#include "common/settingsstore.h"
#include "documents/documenttextbox.h"
#include "highlight/textboxdecorations.h"
#include "highlight/viewoptions.h"
#include "japanesetext/readercount.h"

#include <QtTest>

class JapaneseTextBench : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void count_data();
    void count();
    void typeCharacter_data();
    void typeCharacter();

private:
    QString m_page;
    QTemporaryDir m_dir;
};

void JapaneseTextBench::initTestCase() {
    m_page = BenchPage::page(65000);
    QVERIFY(BenchPage::cp932Bytes(m_page) + m_page.count(u'\n') <= 65000);
}

void JapaneseTextBench::count_data() {
    QTest::addColumn<bool>("reader");
    QTest::newRow("one pass") << false;
    QTest::newRow("reader count") << true;
}

void JapaneseTextBench::count() {
    QFETCH(bool, reader);
    int result = 0;
    if (reader) {
        QBENCHMARK {
            result = readerCharacterCount(m_page);
        }
    } else {
        // The least any count must do: look at every character once.
        QBENCHMARK {
            result = 0;
            for (const QChar c : std::as_const(m_page))
                result += c != u'\n' && !c.isLowSurrogate();
        }
    }
    QVERIFY(result > 0);
}

void JapaneseTextBench::typeCharacter_data() {
    QTest::addColumn<bool>("marks");
    QTest::newRow("marks off") << false;
    QTest::newRow("marks on") << true;
}

void JapaneseTextBench::typeCharacter() {
    QFETCH(bool, marks);
    SettingsStore settings(m_dir.filePath(QStringLiteral("Velmora.ini")));
    ViewOptions options(settings, nullptr);
    options.setShowWideSpaces(marks);
    // The document window's own text box, which the marks draw on from
    // inside its painting.
    DocumentTextBox box(nullptr);
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    box.resize(800, 600);
    auto* decorations = new TextBoxDecorations(&box, box);
    decorations->wideSpaceMarks()->setEnabled(options.showWideSpaces());
    // A wide space on every line, so the marks have work on every line in
    // view.
    box.setPlainText(QString(m_page).replace(u"。ここに"_qs, u"。\u3000ここに"_qs));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(int(box.document()->characterCount() / 2));
    box.setTextCursor(cursor);
    box.ensureCursorVisible();
    QCoreApplication::processEvents();
    QBENCHMARK {
        QTest::keyClick(&box, Qt::Key_A);
        QCoreApplication::processEvents();
    }
}

QTEST_MAIN(JapaneseTextBench)
#include "japanesetext_bench.moc"
