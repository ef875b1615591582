/*
 * Checks DocumentManager without a main window. The Documents fixture builds it from the file
 * dialogs, recent list, user tags and view options it shares with the program, and gives it a
 * shown QMdiArea for its windows. A table of paths covers what opening each one from the command
 * line, a drop or the dialog does: whether a window shows it, which message appears and whether
 * the recent list gains it. Other tests cover a multi-file open meeting a file too large, recent
 * entries kept in their own spelling, and decorations attached to each new window.
 */
#include "documents/documentdecorations.h"
#include "documents/documentmanager.h"
#include "documents/filedialogs.h"
#include "documents/recentfiles.h"
#include "highlight/viewoptions.h"
#include "html/pagedocument.h"
#include "markup/usertags.h"
#include "testfiles.h"
#include "testservices.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QtTest>

#include <sys/stat.h>

using Answer = MessageBoxes::Answer;

namespace {

// The document manager with what the program shares with it, and no main
// window.
struct Documents {
    // Members are built in declaration order, so the area exists before the manager is given its
    // address.
    explicit Documents(TestServices& t, DocumentDecorations* features = nullptr)
        : dialogs(t.services)
        , recent(t.settings)
        , tags(t.settings)
        , view(t.settings, nullptr)
        , manager(DocumentContext{t.services, dialogs, recent, tags, view}, &area, &area,
                  features) {
        area.show();
    }
    FileDialogs dialogs;
    RecentFiles recent;
    UserTags tags;
    ViewOptions view;
    QMdiArea area;
    DocumentManager manager;

    // Empty recent slots come back as empty strings and are dropped.
    QStringList listed() const {
        QStringList paths = recent.entries();
        paths.removeAll(QString());
        return paths;
    }
};

// A decoration that records how it is switched.
class Switched : public QObject, public DocumentDecoration {
public:
    explicit Switched(QObject* owner)
        : QObject(owner) {}
    void setEnabled(bool enabled) override { states.append(enabled); }
    QList<bool> states;
};

// Messages are matched by how they begin, since most go on with the path.
const QString TooLarge = QStringLiteral("このﾌｧｲﾙのｻｲｽﾞは大きすぎて読み込めません。");
const QString CannotOpen = QStringLiteral("ﾌｧｲﾙを開くことができません。: ");
const QString NotText = QStringLiteral("このﾌｧｲﾙはﾃｷｽﾄではないため開けません。: ");

} // namespace

class tst_DocumentManager : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openRules_data();
    void openRules();
    void aDropStopsAtAFileTooLarge_data();
    void aDropStopsAtAFileTooLarge();
    void aRecentEntryKeepsItsSpelling();
    void featuresAttachToEachNewWindowBeforeItsText();
};

void tst_DocumentManager::openRules_data() {
    QTest::addColumn<QString>("file"); // what the path names
    QTest::addColumn<OpenSource>("source");
    QTest::addColumn<bool>("opens");      // a window shows the file
    QTest::addColumn<QString>("message"); // how the message begins; empty: none
    QTest::addColumn<bool>("listed");     // the file joins the recent list

    const OpenSource line = OpenSource::CommandLine;
    QTest::newRow("page") << "page" << line << true << "" << true;
    QTest::newRow("65000 bytes") << "65000" << line << true << "" << true;
    QTest::newRow("already open, by a link") << "link to open" << line << true << "" << true;
    QTest::newRow("already open, other spelling")
        << "spelling of open" << OpenSource::Drop << true << "" << true;
    // From the command line the size message goes on after a CRLF; from the dialog it stands
    // alone.
    QTest::newRow("65001 bytes") << "65001" << line << false << TooLarge + "\r\n" << false;
    QTest::newRow("65001 bytes, dialog")
        << "65001" << OpenSource::Dialog << false << TooLarge << false;
    QTest::newRow("missing") << "missing" << line << false << CannotOpen << false;
    QTest::newRow("missing, dropped")
        << "missing" << OpenSource::Drop << false << CannotOpen << false;
    QTest::newRow("NUL bytes") << "binary" << line << false << NotText << false;
    QTest::newRow("NUL bytes, dialog")
        << "binary" << OpenSource::Dialog << false << NotText << false;
    QTest::newRow("FIFO") << "fifo" << line << false << CannotOpen << false;
    QTest::newRow("folder") << "folder" << OpenSource::Drop << false << CannotOpen << false;
    // The file holds invalid bytes and the manager asks whether to open it; the queued No
    // declines, so no window opens.
    QTest::newRow("stray bytes declined") << "declined" << line << false << "" << false;
}

void tst_DocumentManager::openRules() {
    QFETCH(QString, file);
    QFETCH(OpenSource, source);
    QFETCH(bool, opens);
    QFETCH(QString, message);
    QFETCH(bool, listed);
    TestServices t;
    Documents d(t);
    QString path = t.path(QStringLiteral("page.html"));
    frmNotePad* openBefore = nullptr;
    if (file == u"page") {
        writeAll(path, "<P>a</P>\r\n");
    } else if (file == u"65000" || file == u"65001") {
        writeAll(path, QByteArray(file.toInt(), 'a'));
    } else if (file == u"link to open" || file == u"spelling of open") {
        writeAll(path, "<P>a</P>\r\n");
        // Opened beforehand by another route, and then a new document takes the focus, so the
        // check can show that reopening activates this window.
        openBefore = d.manager.openFile(path, OpenSource::Dialog);
        d.manager.NewDocument(); // the open file is not the active one
        if (file == u"link to open") {
            const QString link = t.path(QStringLiteral("link.html"));
            // Without symbolic links this row cannot run and is skipped.
            if (!QFile::link(path, link))
                QSKIP("this file system makes no symbolic links");
            path = link;
        } else {
            path = t.dir.path() + QStringLiteral("/./page.html");
        }
    } else if (file == u"binary") {
        writeAll(path, QByteArray("ab\0cd", 5));
    } else if (file == u"fifo") {
        // A named pipe is no regular file; the row expects it refused with the cannot-open
        // message.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (file == u"folder") {
        path = t.path(QStringLiteral("folder"));
        QVERIFY(QDir().mkpath(path));
    } else if (file == u"declined") {
        QVERIFY(QFile::copy(fixture("invalid-bytes.html"), path));
        // The answer to the question this file raises.
        t.messages.answers.enqueue(Answer::No);
    }
    const int windowsBefore = int(d.manager.openDocuments().size());
    const QStringList listedBefore = d.listed();
    const qsizetype messagesBefore = t.messages.shown.size();

    frmNotePad* window = nullptr;
    if (source == OpenSource::Dialog) {
        t.dialogs.acceptOpen(path);
        d.manager.OpenWithDialog(nullptr);
        window = d.manager.activeDocument();
    } else {
        window = d.manager.openFile(path, source);
    }

    QCOMPARE(window != nullptr, opens);
    if (opens) {
        QCOMPARE(d.manager.activeDocument(), window);
        // Paths are compared canonically, because a link or "/./" spelling names the same file.
        QCOMPARE(QFileInfo(window->file().path).canonicalFilePath(),
                 QFileInfo(path).canonicalFilePath());
    }
    if (openBefore)
        QCOMPARE(window, openBefore);
    // The window count rises by one only when a file opens that had no window yet.
    QCOMPARE(d.manager.openDocuments().size(), windowsBefore + (opens && !openBefore ? 1 : 0));
    // The declined file records a question, so its message count is not checked.
    if (message.isEmpty() && file != u"declined") {
        QCOMPARE(t.messages.shown.size(), messagesBefore);
    } else if (!message.isEmpty()) {
        QCOMPARE(t.messages.shown.size(), messagesBefore + 1);
        QVERIFY2(t.messages.shown.last().text.startsWith(message),
                 qPrintable(t.messages.shown.last().text));
    }
    // The recent list holds the file once, by its canonical path; a refused
    // file never enters it.
    if (listed)
        QCOMPARE(d.listed(), QStringList{QFileInfo(path).canonicalFilePath()});
    else
        QCOMPARE(d.listed(), listedBefore);
}

void tst_DocumentManager::aDropStopsAtAFileTooLarge_data() {
    QTest::addColumn<OpenSource>("source");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("drop") << OpenSource::Drop << QStringList{"first.html"};
    QTest::newRow("command line") << OpenSource::CommandLine
                                  << QStringList{"first.html", "third.html"};
}

// With several files, a drop stops at the first file too large, while the command line goes on to
// the rest; either way a single message names the refused path.
void tst_DocumentManager::aDropStopsAtAFileTooLarge() {
    QFETCH(OpenSource, source);
    QFETCH(QStringList, opened);
    TestServices t;
    Documents d(t);
    const QStringList paths{t.path(QStringLiteral("first.html")),
                            t.path(QStringLiteral("big.html")),
                            t.path(QStringLiteral("third.html"))};
    writeAll(paths[0], "a");
    writeAll(paths[1], QByteArray(65001, 'a'));
    writeAll(paths[2], "c");
    // The return value is the number of windows opened.
    QCOMPARE(d.manager.openFiles(paths, source), int(opened.size()));
    QStringList captions;
    for (frmNotePad* window : d.manager.openDocuments())
        captions.append(window->windowTitle());
    // The manager starts with no windows, so the captions are exactly the opened files.
    QCOMPARE(captions, opened);
    QCOMPARE(t.messages.shown.size(), 1);
    QCOMPARE(t.messages.shown[0].text, TooLarge + QStringLiteral("\r\n") + paths[1]);
}

void tst_DocumentManager::aRecentEntryKeepsItsSpelling() {
    TestServices t;
    Documents d(t);
    const QString path = t.path(QStringLiteral("page.html"));
    writeAll(path, "a");
    const QString spelled = t.dir.path() + QStringLiteral("/./page.html");
    t.settings.WriteSetting(SettingsKeys::RecentFiles, QStringLiteral("RecentFile1"), spelled);
    // The entry written in its "/./" spelling opens the file but is not rewritten to the canonical
    // path.
    d.manager.openRecentFile(1);
    QCOMPARE(d.manager.openDocuments().size(), 1);
    // Listed already: neither moved nor added again under another spelling.
    QCOMPARE(d.listed(), QStringList{spelled});
    // An empty slot opens nothing.
    d.manager.openRecentFile(2); // empty entry
    QCOMPARE(d.manager.openDocuments().size(), 1);
}

void tst_DocumentManager::featuresAttachToEachNewWindowBeforeItsText() {
    TestServices t;
    DocumentDecorations features;
    QStringList attached; // each feature, with the page's text as it found it
    // The marks factory parents its decoration to the text box; the command factory makes none.
    features.add(QStringLiteral("marks"), [&](const DocumentParts& parts) -> DocumentDecoration* {
        attached << QStringLiteral("marks:") + parts.page.text();
        return new Switched(&parts.textBox);
    });
    features.add(QStringLiteral("command"), [&](const DocumentParts& parts) -> DocumentDecoration* {
        attached << QStringLiteral("command:") + parts.page.text();
        return nullptr;
    });
    // Switched off before any window exists.
    features.setEnabled(QStringLiteral("marks"), false);
    Documents d(t, &features);

    frmNotePad* window = d.manager.NewDocument();
    // Factories run in the order they were added, on a page that is still empty, before the new
    // document gets its starting text.
    QCOMPARE(attached, (QStringList{"marks:", "command:"}));
    QVERIFY(window->text().startsWith(u"<HTML>"));
    auto* marks = static_cast<Switched*>(features.decoration(u"marks"_qs, window->Text1()));
    QVERIFY(marks);
    QCOMPARE(marks->parent(), window->Text1());
    // Made as the switch stands, then following it; a switch set to what it
    // is reaches nobody.
    QCOMPARE(marks->states, QList<bool>{false});
    features.setEnabled(QStringLiteral("marks"), true);
    features.setEnabled(QStringLiteral("marks"), true);
    // The repeated true reaches the decoration only once.
    QCOMPARE(marks->states, (QList<bool>{false, true}));
    QVERIFY(!features.decoration(u"command"_qs, window->Text1()));
    features.setEnabled(QStringLiteral("command"), false); // nothing to switch
    // A feature whose factory made nothing still keeps its switch.
    QVERIFY(!features.isEnabled(QStringLiteral("command")));

    frmNotePad* second = d.manager.NewDocument();
    // Each factory runs once per new window.
    QCOMPARE(attached.size(), 4);
    auto* secondMarks = static_cast<Switched*>(features.decoration(u"marks"_qs, second->Text1()));
    // The second window's decoration is made with the switch now on.
    QCOMPARE(secondMarks->states, QList<bool>{true});
}

QTEST_MAIN(tst_DocumentManager)
#include "tst_documentmanager.moc"
