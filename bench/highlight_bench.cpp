// What colouring, tag marking and line numbers cost on the largest page the
// editor opens (65000 bytes of HTML), side by side with the same text box
// without them: opening the page, typing a character, moving the caret.
// The page comes with its lines and as one single long line. highlight.sh
// turns the figures into ratios.
#include "highlight/htmlhighlighter.h"
#include "highlight/linenumberarea.h"
#include "highlight/linerepaintlayout.h"
#include "highlight/textboxdecorations.h"

#include <QPlainTextEdit>
#include <QtTest>

namespace {

// Bytes the page takes in a Japanese file: two for each non-ASCII character.
int fileBytes(const QString& text) {
    int bytes = 0;
    for (const QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : 2;
    return bytes + int(text.count(u'\n')); // CR LF on disk
}

// A page of every era's habits: upper- and lower-case tags, quoted and bare
// values, comments, references, a style sheet and a script, Japanese text.
QString largePage(int bytes) {
    const QString head =
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                       "<HTML>\n<HEAD>\n<META http-equiv=\"Content-Type\" content=\"text/html; "
                       "charset=Shift_JIS\">\n<TITLE>山田太郎のホームページ</TITLE>\n"
                       "<STYLE type=\"text/css\">\n<!--\nbody { color: #333; background: #fff; }\n"
                       "td.name { font-weight: bold; }\n-->\n</STYLE>\n"
                       "<SCRIPT language=\"JavaScript\">\n<!--\nfunction show(n) {\n"
                       "  if (n < 10 && n > 0) document.write(\"<b>\" + n + \"</b>\");\n}\n//-->\n"
                       "</SCRIPT>\n</HEAD>\n<BODY bgcolor=#FFFFFF text=\"#000000\">\n");
    const QString chunk =
        QStringLiteral("<!-- 更新履歴: ここから -->\n"
                       "<H2 align=center>日記 &amp; 雑記</H2>\n"
                       "<P>今日は晴れでした。&#12354;&#x3042; ｶﾀｶﾅも書きます。"
                       "<A href=\"diary.html?y=1999&amp;m=12\" target=_blank>前の日記</A>へ。</P>\n"
                       "<table border=1 cellpadding=\"2\" width=\"80%\">\n"
                       "<tr><td class=name>名前</td><td>山田 &lt;yamada&gt;</td></tr>\n"
                       "<tr><td class=name>趣味</td><td><img src=\"img/cat.gif\" alt=\"猫 > 犬\" "
                       "width=32 height=32>写真</td></tr>\n</table>\n<BR>\n<HR size=2 noshade>\n");
    const QString tail = QStringLiteral("</BODY>\n</HTML>\n");
    QString page = head;
    while (fileBytes(page + chunk + tail) <= bytes)
        page += chunk;
    return page + tail;
}

// Plain: the text box as it is without this folder. Highlight: the colours
// alone. Everything: colours, tag marks and line numbers, as a document
// window shows them.
enum class Decoration { None, Highlight, Everything };

class Editor {
public:
    explicit Editor(Decoration decoration) {
        text.setLineWrapMode(QPlainTextEdit::NoWrap);
        text.resize(800, 600);
        if (decoration == Decoration::Highlight) {
            installLineRepaintLayout(&text);
            new HtmlHighlighter(text.document());
        } else if (decoration == Decoration::Everything) {
            new TextBoxDecorations(&text, text);
        }
        text.show();
        QVERIFY(QTest::qWaitForWindowExposed(&text));
    }

    class Box : public QPlainTextEdit, public GutterHost {
    public:
        void setGutterWidth(int width) override { setViewportMargins(width, 0, 0, 0); }
    } text;
};

// Lets the text box lay out and paint what changed, as the event loop would
// before the next keystroke.
void settle() {
    QCoreApplication::processEvents();
}

} // namespace

class HighlightBench : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void openPage_data() { rows(); }
    void openPage();
    void openPageCompletely_data() { rows(); }
    void openPageCompletely();
    void typeCharacter_data() { rows(); }
    void typeCharacter();
    void moveCaret_data() { rows(); }
    void moveCaret();

private:
    void rows();
    QString m_lines;
    QString m_oneLine;
};

void HighlightBench::initTestCase() {
    m_lines = largePage(65000);
    m_oneLine = QString(m_lines).replace(u'\n', u' ');
    QVERIFY(fileBytes(m_lines) <= 65000);
    QVERIFY(fileBytes(m_lines) > 64000);
}

void HighlightBench::rows() {
    QTest::addColumn<bool>("oneLine");
    QTest::addColumn<Decoration>("decoration");
    QTest::newRow("lines, plain") << false << Decoration::None;
    QTest::newRow("lines, highlight") << false << Decoration::Highlight;
    QTest::newRow("lines, everything") << false << Decoration::Everything;
    QTest::newRow("one line, plain") << true << Decoration::None;
    QTest::newRow("one line, highlight") << true << Decoration::Highlight;
    QTest::newRow("one line, everything") << true << Decoration::Everything;
}

// Until the page shows: the text set and the view painted. What a window
// leaves for the next turn of the event loop (colouring beyond the first
// screen, the tag marks) is not counted here but in openPageCompletely.
void HighlightBench::openPage() {
    QFETCH(bool, oneLine);
    QFETCH(Decoration, decoration);
    Editor editor(decoration);
    const QString& page = oneLine ? m_oneLine : m_lines;
    QBENCHMARK {
        editor.text.setPlainText(page);
        editor.text.viewport()->repaint();
    }
    settle();
}

// Until everything is done, the work of the next turns included.
void HighlightBench::openPageCompletely() {
    QFETCH(bool, oneLine);
    QFETCH(Decoration, decoration);
    Editor editor(decoration);
    const QString& page = oneLine ? m_oneLine : m_lines;
    QBENCHMARK {
        editor.text.setPlainText(page);
        settle();
    }
}

void HighlightBench::typeCharacter() {
    QFETCH(bool, oneLine);
    QFETCH(Decoration, decoration);
    Editor editor(decoration);
    editor.text.setPlainText(oneLine ? m_oneLine : m_lines);
    // In the text of a paragraph in the middle of the page.
    QTextCursor cursor = editor.text.textCursor();
    cursor.setPosition(int(editor.text.toPlainText().indexOf(u"晴れ", m_lines.size() / 2)));
    editor.text.setTextCursor(cursor);
    settle();
    QBENCHMARK {
        QTest::keyClick(&editor.text, Qt::Key_A);
        settle();
    }
}

void HighlightBench::moveCaret() {
    QFETCH(bool, oneLine);
    QFETCH(Decoration, decoration);
    Editor editor(decoration);
    editor.text.setPlainText(oneLine ? m_oneLine : m_lines);
    QTextCursor cursor = editor.text.textCursor();
    cursor.setPosition(int(editor.text.toPlainText().indexOf(u"<table", m_lines.size() / 2)));
    editor.text.setTextCursor(cursor);
    settle();
    // Through a table's tags and back, a character a step.
    int step = 0;
    QBENCHMARK {
        QTest::keyClick(&editor.text, step++ % 40 < 20 ? Qt::Key_Right : Qt::Key_Left);
        settle();
    }
}

QTEST_MAIN(HighlightBench)
#include "highlight_bench.moc"
