// What the typing aids cost on the largest page the editor opens (65000
// bytes of HTML, coloured), side by side with the same text box without
// them: a "<" typed until its completion list is decided and shown (no
// painting), and a letter typed in a paragraph with the event loop's work.
// The "rules" row is the completion decision alone: the text taken from the
// box, the caret's context, the page's letter case and the entries.
// typing.sh turns the figures into ratios.
#include "benchpage.h"
#include "common/settingsstore.h"
#include "common/textboxedit.h"
#include "highlight/htmlhighlighter.h"
#include "typingaids/typingaidoptions.h"
#include "typingaids/typingassistant.h"
#include "typingaids/typingrules.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

struct Editor {
    Editor(bool aids, SettingsStore& settings, const QString& page)
        : options(settings, nullptr) {
        text.setLineWrapMode(QPlainTextEdit::NoWrap);
        text.resize(800, 600);
        new HtmlHighlighter(text.document());
        if (aids)
            assistant = new TypingAssistant(&text, options);
        text.setPlainText(page);
        text.show();
        if (!QTest::qWaitForWindowExposed(&text))
            qFatal("not shown");
        // At the start of a line in the middle of the page.
        QTextCursor cursor = text.textCursor();
        cursor.setPosition(int(page.indexOf(u'\n', page.size() / 2)) + 1);
        text.setTextCursor(cursor);
        QCoreApplication::processEvents();
    }
    TypingAidOptions options;
    QPlainTextEdit text;
    TypingAssistant* assistant = nullptr;
};

} // namespace

class TypingBench : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        m_settings = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("Velmora.ini")));
        m_page = BenchPage::page(65000);
        QVERIFY(BenchPage::cp932Bytes(m_page) + m_page.count(u'\n') > 64000);
    }
    void keyToCompletionList_data() { rows(); }
    void keyToCompletionList() {
        QFETCH(bool, aids);
        Editor editor(aids, *m_settings, m_page);
        QBENCHMARK {
            QTest::keyClick(&editor.text, '<');
            if (aids && !editor.assistant->isCompletionShown())
                QFAIL("no list");
            QTest::keyClick(&editor.text, Qt::Key_Backspace);
        }
    }
    void completionRules() {
        Editor editor(false, *m_settings, m_page);
        QTest::keyClick(&editor.text, '<');
        const int caret = editor.text.textCursor().position();
        QBENCHMARK {
            const QString text = textBoxText(&editor.text);
            const CompletionContext context = completionContextAt(text, caret);
            const QList<CompletionCandidate> list =
                completionCandidates(context, pageLetterCase(text));
            if (list.isEmpty())
                QFAIL("no entries");
        }
    }
    void typeLetter_data() { rows(); }
    void typeLetter() {
        QFETCH(bool, aids);
        Editor editor(aids, *m_settings, m_page);
        QBENCHMARK {
            QTest::keyClick(&editor.text, Qt::Key_A);
            QCoreApplication::processEvents();
        }
    }

private:
    void rows() {
        QTest::addColumn<bool>("aids");
        QTest::newRow("plain") << false;
        QTest::newRow("aids") << true;
    }
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_settings;
    QString m_page;
};

QTEST_MAIN(TypingBench)
#include "typingaids_bench.moc"
