/*
 * Checks that each of four ways of inserting markup forms one undo step in a QPlainTextEdit.
 * DocumentWindow builds a window with a menu bar, the edit and an EditMenu, performs the chosen
 * insertion, and triggers menu actions found by object name. The test types before and after the
 * insertion, then walks undo twice and redo twice, comparing the text after each step.
 */
#include "dialogs/ctabstrip.h"
#include "dialogs/picturebox.h"
#include "editing/editmenu.h"
#include "markup/markupinserter.h"
#include "objecteditor/frmstyle.h"
#include "testservices.h"

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

// Every kind of insertion is an undo step of its own: typing just before or
// just after it is never taken back by the same undo, and redo brings back
// what an undo too many took.

namespace {

enum class Insertion { Heading, RegisteredTag, DateTime, ObjectEditor };

// Owns the top-level widget; the menu bar, edit and layout are created with the window as parent,
// so Qt deletes them along with it.
struct DocumentWindow {
    explicit DocumentWindow(const AppServices& services)
        : services(services) {
        auto* menuBar = new QMenuBar(&window);
        Text1 = new QPlainTextEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->setMenuBar(menuBar);
        layout->addWidget(Text1);
        new EditMenu(menuBar, Text1, services);
    }

    // Finds the action by object name anywhere under the window; if none exists QVERIFY2 fails the
    // test and returns before triggering.
    void run(const char* item) {
        QAction* action = window.findChild<QAction*>(QLatin1String(item));
        QVERIFY2(action, item);
        action->trigger();
    }

    void insert(Insertion insertion) {
        switch (insertion) {
        case Insertion::Heading:
            InsertHeading(Text1, 1);
            break;
        case Insertion::RegisteredTag:
            InsertMarkup(Text1, QStringLiteral("<FONT SIZE=5>"), QStringLiteral("</FONT>"),
                         QStringLiteral("US1"));
            break;
        case Insertion::DateTime:
            run("mnuETime");
            break;
        case Insertion::ObjectEditor: {
            // The image page: its markup ends without a line end, right where
            // the next typed character goes.
            frmStyle editor(services, Text1, &window);
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            // Clicks the centre of the image page's tab rectangle, taken from the shared tab
            // strip's layout.
            const cTabStrip::TabEntry tab = sharedTabStrip().Tab(ImagePage);
            QTest::mouseClick(editor.findChild<PictureBox*>(QStringLiteral("picTab")),
                              Qt::LeftButton, Qt::NoModifier,
                              QPoint(tab.Left + tab.Width / 2, tab.Top + tab.Height / 2));
            QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("cmdOK")),
                              Qt::LeftButton);
            QVERIFY(Text1->toPlainText().endsWith(u'>'));
            break;
        }
        }
    }

    QString text() const { return Text1->toPlainText(); }

    // Held by reference, so the AppServices must outlive the window; the test declares it first
    // for that reason.
    const AppServices& services;
    QWidget window;
    QPlainTextEdit* Text1 = nullptr;
};

} // namespace

Q_DECLARE_METATYPE(Insertion)

class tst_InsertionUndo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void insertionIsOneStep_data();
    void insertionIsOneStep();
};

void tst_InsertionUndo::insertionIsOneStep_data() {
    QTest::addColumn<Insertion>("insertion");
    QTest::addColumn<QString>("typedBefore");

    const QList<std::pair<const char*, Insertion>> insertions{
        {"markup", Insertion::Heading},
        {"registered tag", Insertion::RegisteredTag},
        {"date", Insertion::DateTime},
        {"object editor", Insertion::ObjectEditor}};
    // Each insertion runs twice: into an empty edit and after typing "ab".
    for (const auto& [name, insertion] : insertions) {
        QTest::addRow("%s into an empty page", name) << insertion << QString();
        QTest::addRow("%s after typing", name) << insertion << QStringLiteral("ab");
    }
}

void tst_InsertionUndo::insertionIsOneStep() {
    QFETCH(Insertion, insertion);
    QFETCH(QString, typedBefore);

    TestServices test;
    DocumentWindow doc(test.services);
    QTest::keyClicks(doc.Text1, typedBefore);
    const QString before = doc.text();
    doc.insert(insertion);
    const QString inserted = doc.text();
    // The insertion must add text, or the undo checks below would prove nothing.
    QVERIFY(inserted.size() > before.size());
    QTest::keyClicks(doc.Text1, QStringLiteral("cd"));
    const QString typedAfter = doc.text();
    // The typed "cd" must land right after the inserted text.
    QCOMPARE(typedAfter, inserted + QStringLiteral("cd"));

    // The first undo must remove only "cd", the second only the insertion; redo then restores them
    // in the same order.
    doc.run("mnuUndo");
    QCOMPARE(doc.text(), inserted);
    doc.run("mnuUndo");
    QCOMPARE(doc.text(), before);
    doc.run("mnuERedo");
    QCOMPARE(doc.text(), inserted);
    doc.run("mnuERedo");
    QCOMPARE(doc.text(), typedAfter);
}

QTEST_MAIN(tst_InsertionUndo)
#include "tst_insertionundo.moc"
