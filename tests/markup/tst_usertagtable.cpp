/*
 * Tests the dialog-free side of user tags. loadUserTags and storeUserTags translate between the
 * settings group and UserTagTable's parallel StartTags and EndTags lists. The settings group holds
 * a UBound count plus UserTagsN values of the form "start|end". userTagLine and splitUserTagLine
 * convert a pair to and from the "start～end" line the dialog lists, UserTagList edits a list of
 * such lines, and isValidUserTagPair decides which pairs are accepted. An empty table is one empty
 * entry in each list, and hasTags is false for it.
 */
#include "markup/markupcommands.h"
#include "markup/usertags.h"
#include "markup/usertagtable.h"
#include "common/settingsstore.h"

#include <QTemporaryDir>
#include <QTest>

using Values = QMap<QString, QString>;

class tst_UserTagTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void load_data();
    void load();
    void storeAndLoadBack();
    void storeEmptyList();
    void lines();
    void listOperations_data();
    void listOperations();
    void validPair_data();
    void validPair();

private:
    // settings is built from dir's path, which works because members are constructed in
    // declaration order; the temporary directory and its ini file go away with the Store.
    struct Store {
        QTemporaryDir dir;
        SettingsStore settings{dir.filePath(QStringLiteral("Velmora.ini"))};
        QString read(const QString& name) const {
            return settings.ReadSetting(SettingsKeys::UserTags, name);
        }
    };
};

// A count of nothing, zero or below gives the single empty entry. A value without a bar stops
// reading but keeps an empty entry for its slot: UBound 3 with "C" second gives "A", "". UBound is
// read as a number: "2.5" rounds to 2, and "1.5x" ignores the trailing text and rounds 1.5 to 2. A
// count of 1000000 with one stored value stops at the missing UserTags2. Values split at their
// first bar only.
void tst_UserTagTable::load_data() {
    QTest::addColumn<Values>("stored");
    QTest::addColumn<QStringList>("startTags");
    QTest::addColumn<QStringList>("endTags");

    // A start tag over 600 characters long, which must come back whole.
    const QString longTag = QStringLiteral("<FONT FACE=\"%1\">").arg(QString(600, u'x'));
    QTest::newRow("nothing stored") << Values{} << QStringList{""} << QStringList{""};
    QTest::newRow("UBound 0") << Values{{"UBound", "0"}, {"UserTags1", "A|B"}} << QStringList{""}
                              << QStringList{""};
    QTest::newRow("negative UBound")
        << Values{{"UBound", "-2"}, {"UserTags1", "A|B"}} << QStringList{""} << QStringList{""};
    QTest::newRow("two pairs") << Values{{"UBound", "2"},
                                         {"UserTags1", "<B>|</B>"},
                                         {"UserTags2", "<FONT SIZE=5>|</FONT>"}}
                               << QStringList{"<B>", "<FONT SIZE=5>"}
                               << QStringList{"</B>", "</FONT>"};
    QTest::newRow("stops at a value without a bar, keeping its empty entry")
        << Values{{"UBound", "3"}, {"UserTags1", "A|B"}, {"UserTags2", "C"}, {"UserTags3", "D|E"}}
        << QStringList{"A", ""} << QStringList{"B", ""};
    QTest::newRow("split at the first bar") << Values{{"UBound", "1"}, {"UserTags1", "a|b|c"}}
                                            << QStringList{"a"} << QStringList{"b|c"};
    QTest::newRow("UBound read as a number, halves to even")
        << Values{{"UBound", "2.5"},
                  {"UserTags1", "A|B"},
                  {"UserTags2", "C|D"},
                  {"UserTags3", "E|F"}}
        << QStringList{"A", "C"} << QStringList{"B", "D"};
    QTest::newRow("UBound with trailing text")
        << Values{{"UBound", "1.5x"}, {"UserTags1", "A|B"}, {"UserTags2", "C|D"}}
        << QStringList{"A", "C"} << QStringList{"B", "D"};
    QTest::newRow("UBound beyond the stored values")
        << Values{{"UBound", "1000000"}, {"UserTags1", "A|B"}} << QStringList{"A", ""}
        << QStringList{"B", ""};
    QTest::newRow("long value") << Values{{"UBound", "1"}, {"UserTags1", longTag + "|</FONT>"}}
                                << QStringList{longTag} << QStringList{"</FONT>"};
}

void tst_UserTagTable::load() {
    QFETCH(Values, stored);
    QFETCH(QStringList, startTags);
    QFETCH(QStringList, endTags);

    Store store;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        store.settings.WriteSetting(SettingsKeys::UserTags, it.key(), it.value());
    const UserTagTable table = loadUserTags(store.settings);
    QCOMPARE(table.StartTags, startTags);
    QCOMPARE(table.EndTags, endTags);
    // A loaded table starts with no built menu entries, and hasTags follows whether the first
    // start tag is empty.
    QCOMPARE(table.BuiltMenuCount, 0);
    QCOMPARE(table.hasTags(), !startTags.first().isEmpty());
}

// storeUserTags splits each line at its first ～, so the end tag "x|y～z" keeps both separators, and
// it leaves BuiltMenuCount at 4. Loading splits "<A>|x|y～z" at its first bar, which gives the same
// pair back. userTagCommand numbers pairs from 1, so index 2 is the "<A>" pair with the name
// "US2".
void tst_UserTagTable::storeAndLoadBack() {
    Store store;
    UserTagTable table;
    table.BuiltMenuCount = 4;
    storeUserTags(table, {QStringLiteral("<FONT SIZE=5>～</FONT>"), QStringLiteral("<A>～x|y～z")},
                  store.settings);

    QCOMPARE(table.StartTags, (QStringList{"<FONT SIZE=5>", "<A>"}));
    QCOMPARE(table.EndTags, (QStringList{"</FONT>", "x|y～z"}));
    QCOMPARE(table.BuiltMenuCount, 4);
    QCOMPARE(store.read(QStringLiteral("UBound")), QStringLiteral("2"));
    QCOMPARE(store.read(QStringLiteral("UserTags1")), QStringLiteral("<FONT SIZE=5>|</FONT>"));
    QCOMPARE(store.read(QStringLiteral("UserTags2")), QStringLiteral("<A>|x|y～z"));

    const UserTagTable loaded = loadUserTags(store.settings);
    QCOMPARE(loaded.StartTags, table.StartTags);
    QCOMPARE(loaded.EndTags, table.EndTags);
    QCOMPARE(
        userTagCommand(loaded, 2),
        (MarkupCommand{QStringLiteral("<A>"), QStringLiteral("x|y～z"), QStringLiteral("US2")}));
}

// Storing an empty list resets the table to the single empty entry and writes UBound 0, which
// alone makes the loader report no tags.
void tst_UserTagTable::storeEmptyList() {
    Store store;
    UserTagTable table;
    storeUserTags(table, {QStringLiteral("<B>～</B>"), QStringLiteral("<I>～</I>")},
                  store.settings);
    storeUserTags(table, {}, store.settings);

    QCOMPARE(table.StartTags, QStringList{""});
    QCOMPARE(table.EndTags, QStringList{""});
    QVERIFY(!table.hasTags());
    QCOMPARE(store.read(QStringLiteral("UBound")), QStringLiteral("0"));
    QVERIFY(!loadUserTags(store.settings).hasTags());
}

void tst_UserTagTable::lines() {
    QCOMPARE(userTagLine(QStringLiteral("<B>"), QStringLiteral("</B>")),
             QStringLiteral("<B>～</B>"));
    QCOMPARE(splitUserTagLine(QStringLiteral("a～b～c")),
             (std::pair{QStringLiteral("a"), QStringLiteral("b～c")}));
    // A lone ～ splits into two empty halves.
    QCOMPARE(splitUserTagLine(QStringLiteral("～")), (std::pair{QString(), QString()}));

    // The list shows the pairs up to the first empty start tag.
    UserTagTable table;
    // userTagLines stops at the first empty start tag, so "C～D" after it is never listed, and an
    // empty table gives no lines at all.
    table.StartTags = {QStringLiteral("A"), QString(), QStringLiteral("C")};
    table.EndTags = {QStringLiteral("B"), QString(), QStringLiteral("D")};
    QCOMPARE(userTagLines(table), QStringList{QStringLiteral("A～B")});
    QCOMPARE(userTagLines(UserTagTable{}), QStringList{});
}

// result is what the operation returns: add gives the new line's row (3), remove and replace give
// 1 when the row exists and 0 otherwise, and a move gives the line's new row, or -1 when it cannot
// move.
void tst_UserTagTable::listOperations_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("result");

    QTest::newRow("add") << "add" << -1 << QStringList{"A～a", "B～b", "C～c", "D～d"} << 3;
    QTest::newRow("remove") << "remove" << 1 << QStringList{"A～a", "C～c"} << 1;
    QTest::newRow("remove, no row") << "remove" << 3 << QStringList{"A～a", "B～b", "C～c"} << 0;
    QTest::newRow("replace") << "replace" << 2 << QStringList{"A～a", "B～b", "D～d"} << 1;
    QTest::newRow("replace, no row") << "replace" << -1 << QStringList{"A～a", "B～b", "C～c"}
                                     << 0;
    QTest::newRow("up") << "up" << 1 << QStringList{"B～b", "A～a", "C～c"} << 0;
    QTest::newRow("up on the first") << "up" << 0 << QStringList{"A～a", "B～b", "C～c"} << -1;
    QTest::newRow("down") << "down" << 1 << QStringList{"A～a", "C～c", "B～b"} << 2;
    QTest::newRow("down on the last") << "down" << 2 << QStringList{"A～a", "B～b", "C～c"} << -1;
    QTest::newRow("down, no row") << "down" << -1 << QStringList{"A～a", "B～b", "C～c"} << -1;
}

void tst_UserTagTable::listOperations() {
    QFETCH(QString, operation);
    QFETCH(int, row);
    QFETCH(QStringList, lines);
    QFETCH(int, result);
    UserTagList list({QStringLiteral("A～a"), QStringLiteral("B～b"), QStringLiteral("C～c")});
    int got = 0;
    if (operation == QLatin1String("add"))
        got = list.add(QStringLiteral("D"), QStringLiteral("d"));
    else if (operation == QLatin1String("remove"))
        got = list.remove(row);
    else if (operation == QLatin1String("replace"))
        got = list.replace(row, QStringLiteral("D"), QStringLiteral("d"));
    else if (operation == QLatin1String("up"))
        got = list.moveUp(row);
    else
        got = list.moveDown(row);
    QCOMPARE(list.lines(), lines);
    QCOMPARE(got, result);
}

// Both tags must be non-empty, blanks included. The start tag may hold neither "|" nor "～", since
// stored values and list lines are split at the first of these. The end tag may hold both, because
// everything after the first separator belongs to it.
void tst_UserTagTable::validPair_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("valid");
    QTest::newRow("pair") << "<FONT SIZE=5>"
                          << "</FONT>" << true;
    QTest::newRow("blanks count") << " "
                                  << " " << true;
    QTest::newRow("end tag may hold both separators") << "<A>"
                                                      << "|～" << true;
    QTest::newRow("empty start") << ""
                                 << "</B>" << false;
    QTest::newRow("empty end") << "<B>"
                               << "" << false;
    QTest::newRow("bar in start") << "<A|B>"
                                  << "</A>" << false;
    QTest::newRow("tilde in start") << "<A～B>"
                                    << "</A>" << false;
}

void tst_UserTagTable::validPair() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, valid);
    QCOMPARE(isValidUserTagPair(start, end), valid);
}

// No widgets are created here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_UserTagTable)
#include "tst_usertagtable.moc"
