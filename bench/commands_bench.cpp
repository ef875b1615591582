// Commands on the largest page the editor opens (65000 bytes of CP932
// Japanese) against the same commands on a one-line page, through the real
// windows. commands.sh turns the figures into ratios.
#include "documents/documentmanager.h"
#include "documents/frmnotepad.h"
#include "pagefiles/pagefiles.h"
#include "markup/markupinserter.h"
#include "shell/frmmdi.h"
#include "testservices.h"

#include <QPlainTextEdit>
#include <QtTest>

namespace {

// Japanese HTML of about the given size in CP932 bytes (two per character).
QString largePage(int bytes) {
    const QString line = QStringLiteral("<P>日本語の本文です。ここにﾃｷｽﾄを書きます。</P>\r\n");
    QString page;
    // Counts every character as two bytes, ASCII and the CR LF included, so the estimate runs
    // above what is written. A line is added only while the page stays below `bytes` afterwards.
    while (page.size() * 2 < bytes - line.size() * 2)
        page += line;
    return page;
}

} // namespace

// Each command runs on two rows, the one-line page and the 65000-byte page, so the ratio between
// them shows how the cost grows with size.
class CommandsBench : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void openPage_data() { pages(); }
    void openPage();
    void savePage_data() { pages(); }
    void savePage();
    void markupOnSelection_data() { pages(); }
    void markupOnSelection();

private:
    void pages();
    TestServices t;
    std::unique_ptr<frmMDI> mdi;
};

// Both pages are written once, before any benchmark. The other slots open them by name through
// `t.path`, so this must run first.
void CommandsBench::initTestCase() {
    mdi = std::make_unique<frmMDI>(t.services);
    mdi->Load();
    DocumentFile small{t.path(QStringLiteral("small.html")), {}, {}};
    DocumentFile large{t.path(QStringLiteral("large.html")), {}, {}};
    const PageFiles files(t.services);
    QVERIFY(files.writePage(mdi.get(), small, QStringLiteral("<P>一行</P>\n")));
    QVERIFY(files.writePage(mdi.get(), large, largePage(65000)));
    // The page on disk must stay within the largest size the editor opens.
    QVERIFY(QFileInfo(large.path).size() <= 65000);
}

void CommandsBench::pages() {
    QTest::addColumn<QString>("name");
    QTest::newRow("one-line") << QStringLiteral("small.html");
    QTest::newRow("65000") << QStringLiteral("large.html");
}

void CommandsBench::openPage() {
    QFETCH(QString, name);
    const QString path = t.path(name);
    // Each round opens a fresh window and closes it without a prompt, so windows do not pile up
    // across rounds.
    QBENCHMARK {
        frmNotePad* window = mdi->documents().OpenFileInWindow(path);
        window->closeWithoutAsking();
    }
}

void CommandsBench::savePage() {
    QFETCH(QString, name);
    frmNotePad* window = mdi->documents().OpenFileInWindow(t.path(name));
    const QString copy = t.path(QStringLiteral("copy-") + name);
    const PageFiles files(t.services);
    // The target takes the opened file's format, so each save writes the same encoding the page
    // was read in.
    QBENCHMARK {
        DocumentFile target{copy, window->file().format, {}};
        files.writePage(window, target, window->text());
    }
    window->closeWithoutAsking();
}

void CommandsBench::markupOnSelection() {
    QFETCH(QString, name);
    frmNotePad* window = mdi->documents().OpenFileInWindow(t.path(name));
    QPlainTextEdit* text = window->Text1();
    // The undo puts the page back, so every round wraps the same unchanged text.
    QBENCHMARK {
        text->selectAll();
        InsertStyle(text, 1); // bold around the whole page
        text->undo();
    }
    window->closeWithoutAsking();
}

QTEST_MAIN(CommandsBench)
#include "commands_bench.moc"
