/*
 * Checks the document table's slot numbering, the cascade of window positions, and the title line
 * and skeleton text for a new page. Slots are handed out lowest free number first. Each cascade
 * position is computed from the one before it. The page text uses CRLF line ends throughout.
 */
#include "documents/documenttable.h"
#include "pagefiles/skeleton.h"

#include <QtTest>

class tst_DocumentTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void slotsAreReusedLowestFirst();
    void cascadePositions_data();
    void cascadePositions();
    void titleLine_data();
    void titleLine();
    void skeletonEndsEveryLineWithCrLf();
};

// Takes slots 1 to 3, then frees 2 and 3, and expects 2 to come back before 3. Once every slot is
// free again, slot 1 is handed out first, while slotCount still reports 3.
void tst_DocumentTable::slotsAreReusedLowestFirst() {
    DocumentTable table;
    QVERIFY(!table.AnyDocumentOpen());
    QCOMPARE(table.FindFreeSlot(), 1);
    QCOMPARE(table.FindFreeSlot(), 2);
    QCOMPARE(table.FindFreeSlot(), 3);
    table.markClosed(2);
    table.markClosed(3);
    QCOMPARE(table.openSlots(), QList<int>({1}));
    QCOMPARE(table.FindFreeSlot(), 2);
    table.markClosed(1);
    table.markClosed(2);
    QVERIFY(!table.AnyDocumentOpen());
    QCOMPARE(table.FindFreeSlot(), 1);
    QCOMPARE(table.slotCount(), 3);
}

void tst_DocumentTable::cascadePositions_data() {
    QTest::addColumn<QList<int>>("offsets");
    // Each slot after the one before it, starting again at slots 5 and 10.
    QTest::newRow("slots 1-11") << QList<int>{0, 330, 660, 990, 0, 330, 660, 990, 1320, 0, 330};
}

// Each result is fed back in as the previous position, so slot 5 is expected at (0,0) after slot 4
// at (990,990), and slot 10 at (0,0) after slot 9 at (1320,1320). The x and y values are equal in
// every row.
void tst_DocumentTable::cascadePositions() {
    QFETCH(QList<int>, offsets);
    QPoint previous;
    for (int slot = 1; slot <= offsets.size(); ++slot) {
        previous = cascadePosition(slot, previous);
        QCOMPARE(previous, QPoint(offsets[slot - 1], offsets[slot - 1]));
    }
}

void tst_DocumentTable::titleLine_data() {
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("line");
    QTest::newRow("name") << "ABC"
                          << "<TITLE>ABCのホームページ</TITLE>";
    // An empty user name and the not-registered text both give the placeholder title.
    QTest::newRow("empty") << ""
                           << "<TITLE>ここにタイトル</TITLE>";
    QTest::newRow("not registered") << "登録されていません。"
                                    << "<TITLE>ここにタイトル</TITLE>";
}

void tst_DocumentTable::titleLine() {
    QFETCH(QString, userName);
    QFETCH(QString, line);
    QCOMPARE(::titleLine(userName), line);
}

// Every line must end in CRLF, including the blank line after the body comment.
void tst_DocumentTable::skeletonEndsEveryLineWithCrLf() {
    QCOMPARE(skeletonText(QStringLiteral("ABC")),
             QStringLiteral("<HTML>\r\n<HEAD>\r\n<TITLE>ABCのホームページ</TITLE>\r\n</HEAD>\r\n"
                            "<BODY>\r\n<!-- ここから本文を書く -->\r\n\r\n</BODY>\r\n</HTML>\r\n"));
}

QTEST_GUILESS_MAIN(tst_DocumentTable)
#include "tst_documenttable.moc"
