/*
 * Tests RecoveryStore's folders, file modes and id handling, and how it passes on copies that
 * other stores left behind. It also tests the wording of recoveryQuestion and the dialogs and
 * results of offerRecovery. Every store in a test is built on the same m_base and stands for one
 * running program with its own session folder. A store that ends without clear() leaves its copies
 * on disk, and a later store gets them from orphanedCopies. These can be claimed, removed or
 * released. offer drives offerRecovery with ScriptedMessageBoxes, which answers from a queue and
 * records each box shown.
 */
#include "editreportinglayout.h"
#include "html/pagedocument.h"
#include "recovery/recoverykeeper.h"
#include "recovery/recoveryoffer.h"
#include "recovery/recoverystore.h"
#include "testservices.h"

#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <sys/stat.h>

namespace {

RecoveryCopy copyWithText(const QString& text) {
    // EUC-JP with LF, so the encoding check in orphansHandedOutOnce shows a format other than the
    // default coming back from disk.
    return {QStringLiteral("page.html"), QStringLiteral("/home/user/page.html"),
            TextFormat{TextEncoding::EucJp, false, LineEnd::Lf, nullptr}, text};
}

// Sorted, so the order in which the store lists orphans does not matter. A copy that could not be
// read shows as "<unreadable>".
QStringList textsOf(const QList<RecoveryStore::Orphan>& orphans) {
    QStringList texts;
    for (const auto& orphan : orphans)
        texts.append(orphan.copy ? orphan.copy->text : QStringLiteral("<unreadable>"));
    texts.sort();
    return texts;
}

// Everything under the folder, files and folders, relative to it.
QStringList contentsOf(const QString& folder) {
    QStringList names;
    // Hidden is included so dot-files left behind also count as contents.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(QDir(folder).relativeFilePath(it.next()));
    return names;
}

// A failing QVERIFY returns from this helper only. The caller goes on, but the test is still
// marked failed.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class tst_RecoveryStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void privateModes();
    void writeReplacesAndRemove();
    void clearLeavesFolderEmpty();
    void runningProgramsKeepTheirCopies();
    void orphansHandedOutOnce();
    void releasedOrphansComeBack();
    void question_data();
    void question();
    void offer_data();
    void offer();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_base;
};

void tst_RecoveryStore::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    // Two levels below a fresh temporary folder and not yet created, so the store must make the
    // whole path.
    m_base = m_dir->filePath(QStringLiteral("velmora/recovery"));
}

void tst_RecoveryStore::privateModes() {
    // A loose umask must not open the folder to others.
    const mode_t oldMask = ::umask(0);
    RecoveryStore store(m_base);
    QVERIFY(store.isValid());
    // Nothing of the session on disk before its first copy.
    QCOMPARE(QDir(m_base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(store.write(store.newId(), copyWithText(QStringLiteral("secret"))));
    ::umask(oldMask);

    // Returns the permission bits, including setuid, setgid and sticky. A failed stat gives 0,
    // which fails every comparison below.
    const auto mode = [](const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
    };
    // The base and session folders are 0700, and the one copy is 0600.
    QCOMPARE(mode(m_base), 0700u);
    QCOMPARE(mode(store.sessionFolder()), 0700u);
    const QStringList copies = QDir(store.sessionFolder()).entryList(QDir::Files);
    QCOMPARE(copies.size(), 1);
    QCOMPARE(mode(store.sessionFolder() + u'/' + copies.first()), 0600u);
}

void tst_RecoveryStore::writeReplacesAndRemove() {
    RecoveryStore store(m_base);
    const QString first = store.newId();
    const QString second = store.newId();
    QVERIFY(first != second);
    QVERIFY(store.write(first, copyWithText(QStringLiteral("one"))));
    QVERIFY(store.write(first, copyWithText(QStringLiteral("two"))));
    QVERIFY(store.write(second, copyWithText(QStringLiteral("three"))));
    // Writing the first id twice replaces its file, so there are 2 files, not 3.
    QCOMPARE(QDir(store.sessionFolder()).entryList(QDir::Files).size(), 2);
    store.remove(first);
    const QStringList left = QDir(store.sessionFolder()).entryList(QDir::Files);
    QCOMPARE(left.size(), 1);
    QFile file(store.sessionFolder() + u'/' + left.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The only file left is the second id's, with the text it was written with.
    QCOMPARE(parseRecoveryCopy(file.readAll())->text, QStringLiteral("three"));
}

void tst_RecoveryStore::clearLeavesFolderEmpty() {
    {
        RecoveryStore store(m_base);
        QVERIFY(store.write(store.newId(), copyWithText(QStringLiteral("a"))));
        QVERIFY(store.write(store.newId(), copyWithText(QStringLiteral("b"))));
        store.clear();
        // Once cleared, the store refuses to write. After it is destroyed, not even the base
        // folder's contents remain, as 487 checks.
        QVERIFY(!store.write(store.newId(), copyWithText(QStringLiteral("late"))));
    }
    QCOMPARE(contentsOf(m_base), QStringList());
}

void tst_RecoveryStore::runningProgramsKeepTheirCopies() {
    RecoveryStore first(m_base);
    RecoveryStore second(m_base);
    QVERIFY(first.write(first.newId(), copyWithText(QStringLiteral("first's"))));
    QVERIFY(second.write(second.newId(), copyWithText(QStringLiteral("second's"))));
    // Two live stores on one base never see each other's copies as orphans.
    QCOMPARE(textsOf(first.orphanedCopies()), QStringList());
    QCOMPARE(textsOf(second.orphanedCopies()), QStringList());
}

void tst_RecoveryStore::orphansHandedOutOnce() {
    {
        // This store goes out of scope without clear(), so its two copies stay behind as orphans.
        RecoveryStore crashed(m_base);
        QVERIFY(crashed.write(crashed.newId(), copyWithText(QStringLiteral("a"))));
        QVERIFY(crashed.write(crashed.newId(), copyWithText(QStringLiteral("b"))));
    }
    // Two programs started at the same time.
    RecoveryStore first(m_base);
    RecoveryStore second(m_base);
    // The first store claims both copies. The second gets none while they are claimed, and the
    // first gets none on a second call either.
    const QList<RecoveryStore::Orphan> orphans = first.orphanedCopies();
    QCOMPARE(textsOf(orphans), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Both copies share a caption and encoding, so checking the first orphan covers both.
    QCOMPARE(orphans.first().copy->caption, QStringLiteral("page.html"));
    QCOMPARE(orphans.first().copy->format.encoding, TextEncoding::EucJp);
    QCOMPARE(textsOf(second.orphanedCopies()), QStringList());
    QCOMPARE(textsOf(first.orphanedCopies()), QStringList());

    // Deletes the claimed files, then drops the claim. With both stores cleared, nothing at all is
    // left under the base.
    first.removeOrphans(orphans);
    first.releaseOrphans();
    first.clear();
    second.clear();
    QCOMPARE(contentsOf(m_base), QStringList());
}

void tst_RecoveryStore::releasedOrphansComeBack() {
    {
        RecoveryStore crashed(m_base);
        QVERIFY(crashed.write(crashed.newId(), copyWithText(QStringLiteral("kept"))));
    }
    {
        RecoveryStore first(m_base);
        // Claimed, but the store is destroyed without removing or releasing them. The claim does
        // not outlast the store, so the next store is handed the copy again.
        QCOMPARE(first.orphanedCopies().size(), 1);
        // Neither restored nor declined: a crash during the question.
    }
    RecoveryStore next(m_base);
    QCOMPARE(textsOf(next.orphanedCopies()), QStringList{QStringLiteral("kept")});
}

void tst_RecoveryStore::question_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << 1
                         << QStringLiteral("前回 Velmora が正しく終了しなかったため、"
                                           "保存されていない文書が 1 件あります。復元しますか ?");
    QTest::newRow("twelve") << 12
                            << QStringLiteral(
                                   "前回 Velmora が正しく終了しなかったため、"
                                   "保存されていない文書が 12 件あります。復元しますか ?");
}

void tst_RecoveryStore::question() {
    QFETCH(int, count);
    QFETCH(QString, text);
    // The count appears in the sentence as decimal digits: 1 and 12.
    QCOMPARE(recoveryQuestion(count), text);
}

// Every answer opens, removes or keeps only readable copies. An unreadable file is never opened or
// removed, and gets its own notice box.
void tst_RecoveryStore::offer_data() {
    QTest::addColumn<QStringList>("left"); // texts of the copies a crash left
    QTest::addColumn<bool>("damaged");     // and one file that cannot be read
    QTest::addColumn<MessageBoxes::Answer>("answer");
    QTest::addColumn<QStringList>("opened"); // texts of the documents opened
    QTest::addColumn<QStringList>("remaining");

    const QStringList two = {QStringLiteral("one"), QStringLiteral("two")};
    QTest::newRow("yes opens every copy")
        << two << false << MessageBoxes::Answer::Yes << two << QStringList();
    QTest::newRow("no removes them")
        << two << false << MessageBoxes::Answer::No << QStringList() << QStringList();
    // The box closed under the question as the program ends.
    QTest::newRow("no answer keeps them")
        << two << false << MessageBoxes::Answer::Cancel << QStringList() << two;
    QTest::newRow("unreadable file stays, yes") << two << true << MessageBoxes::Answer::Yes << two
                                                << QStringList{QStringLiteral("<unreadable>")};
    QTest::newRow("unreadable file stays, no")
        << two << true << MessageBoxes::Answer::No << QStringList()
        << QStringList{QStringLiteral("<unreadable>")};
    // With no readable copy, no question is asked, and the queued No is never used. Only the
    // notice is shown.
    QTest::newRow("only an unreadable file: no question")
        << QStringList() << true << MessageBoxes::Answer::No << QStringList()
        << QStringList{QStringLiteral("<unreadable>")};
    QTest::newRow("nothing left: nothing asked")
        << QStringList() << false << MessageBoxes::Answer::No << QStringList() << QStringList();
}

void tst_RecoveryStore::offer() {
    QFETCH(QStringList, left);
    QFETCH(bool, damaged);
    QFETCH(MessageBoxes::Answer, answer);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, remaining);

    QString damagedPath;
    {
        RecoveryStore crashed(m_base);
        for (const QString& text : left)
            QVERIFY(crashed.write(crashed.newId(), copyWithText(text)));
        // The damaged file first gets a normal copy and is then overwritten with a header cut
        // mid-line, so a file with the store's own name fails to parse.
        if (damaged) {
            const QString id = crashed.newId();
            QVERIFY(crashed.write(id, copyWithText(QStringLiteral("damaged"))));
            damagedPath = crashed.sessionFolder() + u'/' + id + QStringLiteral(".recovery");
            writeBytes(damagedPath, QByteArrayLiteral("VelmoraRecovery 1\ncapt"));
        }
    }

    RecoveryStore store(m_base);
    ScriptedMessageBoxes messages;
    messages.answers.enqueue(answer);
    QList<std::shared_ptr<QTextDocument>> documents;
    QObject keepers;
    QStringList openedTexts;
    QStringList openedPaths;
    // Called once for each copy opened. It keeps the document alive in documents and returns a
    // keeper under a fresh id in this store, parented to the keepers object so it lasts until the
    // end of the test.
    offerRecovery(store, messages, nullptr, [&](const RecoveryCopy& copy) {
        openedTexts.append(copy.text);
        openedPaths.append(copy.path);
        auto document = std::make_shared<QTextDocument>();
        documents.append(document);
        reportEdits(document.get());
        PageDocument* page = PageDocument::of(document.get());
        page->setFile({copy.path, copy.format, {}, false});
        document->setPlainText(copy.text);
        document->setModified(true);
        return new RecoveryKeeper(
            store, store.newId(), page, [copy] { return copy.caption; }, &keepers);
    });
    openedTexts.sort();
    QCOMPARE(openedTexts, opened);
    // Every opened copy kept the path it was written with.
    QCOMPARE(openedPaths, QStringList(opened.size(), QStringLiteral("/home/user/page.html")));

    // One question if any readable copy was left, plus one notice if a damaged file exists. For
    // example, "unreadable file stays, yes" expects 2 boxes.
    QCOMPARE(messages.shown.size(), qsizetype(left.isEmpty() ? 0 : 1) + (damaged ? 1 : 0));
    if (!left.isEmpty()) {
        const auto& question = messages.shown.first();
        QCOMPARE(question.text, recoveryQuestion(int(left.size())));
        QCOMPARE(question.title, QStringLiteral("Velmora"));
        QCOMPARE(question.icon, MessageBoxes::Icon::Question);
        QCOMPARE(question.buttons, MessageBoxes::Buttons::YesNo);
    }
    if (damaged) {
        // The notice comes after the question and names the damaged file by its native path.
        const auto& notice = messages.shown.last();
        QVERIFY2(notice.text.contains(QDir::toNativeSeparators(damagedPath)),
                 qPrintable(notice.text));
        QCOMPARE(notice.title, QStringLiteral("Velmora"));
        QCOMPARE(notice.icon, MessageBoxes::Icon::Exclamation);
        QCOMPARE(notice.buttons, MessageBoxes::Buttons::Ok);
        QVERIFY(QFile::exists(damagedPath));
    }

    // The reopened documents' copies are this program's own now, and the
    // next program is offered only what is left.
    QCOMPARE(QDir(store.sessionFolder()).entryList(QDir::Files).size(), opened.size());
    RecoveryStore next(m_base);
    // On Cancel, both texts are still offered to the next store. In rows with a damaged file, that
    // file is still offered too.
    QCOMPARE(textsOf(next.orphanedCopies()), remaining);
}

QTEST_GUILESS_MAIN(tst_RecoveryStore)
#include "tst_recoverystore.moc"
