#include "documents/documentmanager.h"
#include "documents/frmnotepad.h"
#include "shell/frmmdi.h"
#include "testservices.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {

// The letter that Alt (in a menu bar) or the key alone (in an open menu)
// chooses an item by; empty for an item without one.
QString mnemonicOf(const QAction* action) {
    return QKeySequence::mnemonic(action->text()).toString();
}

QString shownText(const QAction* action) {
    return action->text().remove(u'&');
}

// Every two visible items of one menu that share a letter, "menu: A and B
// (Alt+R)"; the submenus are walked in turn.
void collectClashes(const QString& menuName, const QList<QAction*>& items, QStringList& clashes) {
    QHash<QString, const QAction*> byLetter;
    for (const QAction* item : items) {
        if (item->isSeparator() || !item->isVisible())
            continue;
        if (QMenu* submenu = item->menu()) {
            // A list made as the menu opens (the windows) is part of it.
            Q_EMIT submenu->aboutToShow();
            collectClashes(menuName + u'>' + shownText(item), submenu->actions(), clashes);
        }
        const QString letter = mnemonicOf(item);
        if (letter.isEmpty())
            continue;
        if (const QAction* first = byLetter.value(letter)) {
            clashes.append(QStringLiteral("%1: %2 and %3 (%4)")
                               .arg(menuName, shownText(first), shownText(item), letter));
        } else {
            byLetter.insert(letter, item);
        }
    }
}

} // namespace

// Pressing a letter that two items of one menu share only moves between
// them; every letter of a menu must choose one item at once.
class tst_MenuMnemonics : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noTwoItemsOfAMenuShareALetter_data() {
        QTest::addColumn<QString>("bar");
        QTest::newRow("document window") << "document";
        QTest::newRow("main window without documents") << "main";
    }

    void noTwoItemsOfAMenuShareALetter() {
        QFETCH(QString, bar);
        TestServices t;
        // Every list that a menu shows filled: recent files and registered tags.
        t.settings.WriteSetting(SettingsKeys::UserTags, QStringLiteral("UBound"),
                                QStringLiteral("2"));
        t.settings.WriteSetting(SettingsKeys::UserTags, QStringLiteral("UserTags1"),
                                QStringLiteral("<B>|</B>"));
        t.settings.WriteSetting(SettingsKeys::UserTags, QStringLiteral("UserTags2"),
                                QStringLiteral("<I>|</I>"));
        frmMDI mdi(t.services);
        mdi.Load();
        for (int i = 1; i <= 4; ++i) {
            const QString path = t.path(QStringLiteral("page%1.html").arg(i));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<P>");
            file.close();
            QVERIFY(mdi.documents().OpenFileInWindow(path));
        }
        if (bar == QLatin1String("main")) {
            while (!mdi.documents().openDocuments().isEmpty())
                mdi.documents().openDocuments().constFirst()->closeWindow();
        }
        QMenuBar* menuBar = mdi.currentMenuBar();
        QVERIFY(menuBar);
        QVERIFY(menuBar->actions().size() > 2);

        QStringList clashes;
        collectClashes(QStringLiteral("menu bar"), menuBar->actions(), clashes);
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(tst_MenuMnemonics)
#include "tst_menumnemonics.moc"
