#include "checker/documentcheck.h"
#include "checker/pagecheckpane.h"
#include "common/settingsstore.h"
#include "documents/documentmanager.h"
#include "documents/frmnotepad.h"
#include "shell/frmmdi.h"
#include "testservices.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A UTF-8 page with two mistakes: an unknown element on line 4 and an ID
// used twice on line 6.
const QString Page = QStringLiteral("<!DOCTYPE html>\n"
                                    "<html><head><meta charset=\"UTF-8\"><title>t</title></head>\n"
                                    "<body>\n"
                                    "<p><foo>x</foo></p>\n"
                                    "<p id=\"a\">x</p>\n"
                                    "<p id=\"a\">y</p>\n"
                                    "</body></html>\n");

QAction* action(QWidget* owner, const char* name) {
    return owner->findChild<QAction*>(QString::fromLatin1(name));
}

struct Program {
    TestServices t;
    frmMDI mdi{t.services};
    frmNotePad* page = nullptr;

    Program() {
        mdi.Load();
        page = mdi.documents().document(1);
        // Converting saves: the untitled page is given a name first.
        t.dialogs.acceptSave(t.path(QStringLiteral("page.html")));
        QVERIFY(page->convertTo({TextEncoding::Utf8, false}));
        page->setText(Page);
    }
    // Built the first time the list is shown.
    PageCheckPane* pane() const { return mdi.findChild<PageCheckPane*>(); }
    DocumentCheck* check() const { return page->Text1()->findChild<DocumentCheck*>(); }
    QString status() const {
        return mdi.findChild<QLabel*>(QStringLiteral("StatusBarBox"))->text();
    }
    QStringList rows() const {
        QStringList list;
        QTreeWidget* tree = pane()->list();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = tree->topLevelItem(i);
            list << row->text(0) + u':' + row->text(1) + u' ' + row->text(2);
        }
        return list;
    }
    QString selected() const { return page->Text1()->textCursor().selectedText(); }
};

} // namespace

class tst_PageCheckPane : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checkShowsTheListAndStoresTheOption();
    void theStoredOptionShowsTheListAtStart();
    void nextAndPreviousWrap();
    void rowsFollowALineInsertedAbove();
    void hoverShowsTheMessage();
    void aCleanPageSaysSo();
    void aStaleResultIsDropped();
};

// F7 turns the list on (the option is stored and every Options item is
// marked without opening a menu) and lists the problems in order.
void tst_PageCheckPane::checkShowsTheListAndStoresTheOption() {
    Program p;
    // While the list is off, nothing of it is built.
    QVERIFY(!p.pane());
    QAction* optionItem = action(p.page->menuBar(), "mnuOCheckPane");
    QVERIFY(optionItem && !optionItem->isChecked());

    action(p.page->menuBar(), "mnuECheck")->trigger();
    QVERIFY(p.pane()->isVisibleTo(&p.mdi));
    QVERIFY(optionItem->isChecked());
    QVERIFY(action(&p.mdi, "mnuOCheckPane")->isChecked());
    QCOMPARE(p.t.settings.ReadSetting(SettingsKeys::Product, QStringLiteral("CheckPane")),
             QStringLiteral("1"));
    QTRY_VERIFY(p.check()->isCurrent());
    QCOMPARE(p.rows().first(), QStringLiteral("4:4 エラー"));
    QVERIFY(p.rows().contains(QStringLiteral("6:8 エラー")));
    QVERIFY(p.pane()->list()->topLevelItem(0)->text(3).contains(u"HTML の要素ではありません"));

    // Enter on a row selects the problem in the text.
    QTreeWidget* list = p.pane()->list();
    list->setCurrentItem(list->topLevelItem(0));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(p.selected(), QStringLiteral("<foo>"));

    // The Options item hides the list and the marks.
    optionItem->trigger();
    QVERIFY(!p.pane()->isVisibleTo(&p.mdi));
    QVERIFY(!p.check()->isLive());
    // The tag marks at the caret stay; the underlines go.
    for (const QTextEdit::ExtraSelection& mark : p.page->Text1()->extraSelections())
        QVERIFY(mark.format.underlineStyle() != QTextCharFormat::WaveUnderline);
}

// Left on in the last session, the list is there from the start and shows
// the page's problems; its close button turns the option off.
void tst_PageCheckPane::theStoredOptionShowsTheListAtStart() {
    TestServices t;
    t.settings.WriteSetting(SettingsKeys::Product, QStringLiteral("CheckPane"),
                            QStringLiteral("1"));
    frmMDI mdi{t.services};
    mdi.Load();
    auto* pane = mdi.findChild<PageCheckPane*>();
    QVERIFY(pane && pane->isVisibleTo(&mdi));
    frmNotePad* page = mdi.documents().document(1);
    page->setText(Page);
    QTRY_VERIFY_WITH_TIMEOUT(pane->list()->topLevelItemCount() > 0, 10000);
    // The unknown element on line 4 is among them.
    const auto rows = pane->list()->findItems(QStringLiteral("4"), Qt::MatchExactly, 0);
    QVERIFY(!rows.isEmpty());
    // The list sits right below the documents; the status bar stays at the
    // foot of the window, across its whole width.
    mdi.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mdi));
    const QRect documents = mdi.mdiArea()->geometry();
    const QWidget* statusBar = mdi.findChild<QWidget*>(QStringLiteral("StatusBarPic"));
    QVERIFY(pane->geometry().top() >= documents.bottom());
    QVERIFY(statusBar->geometry().top() >= pane->geometry().bottom());
    QCOMPARE(statusBar->width(), mdi.width());

    pane->close();
    QVERIFY(!action(page->menuBar(), "mnuOCheckPane")->isChecked());
    QVERIFY(!page->Text1()->findChild<DocumentCheck*>()->isLive());
}

void tst_PageCheckPane::nextAndPreviousWrap() {
    Program p;
    p.page->Text1()->moveCursor(QTextCursor::Start);
    QAction* next = action(p.page->menuBar(), "mnuENextProblem");
    QAction* previous = action(p.page->menuBar(), "mnuEPreviousProblem");
    QCOMPARE(next->shortcut(), QKeySequence(Qt::Key_F8));
    QCOMPARE(previous->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F8));

    QStringList order;
    for (int i = 0; i < 4; ++i) {
        next->trigger();
        order << p.selected();
    }
    // The problems at "<foo>", "</foo>" (discarded) and the second "a" come in
    // text order; past the last, F8 comes round to the first again.
    QCOMPARE(order.first(), QStringLiteral("<foo>"));
    QCOMPARE(order.last(), order.first());
    QVERIFY(order.contains(QStringLiteral("a")));
    previous->trigger();
    QCOMPARE(p.selected(), QStringLiteral("a")); // before the first: the last
}

// A row keeps pointing at its problem when a line is inserted above it,
// before the next check comes back and after.
void tst_PageCheckPane::rowsFollowALineInsertedAbove() {
    Program p;
    action(p.page->menuBar(), "mnuECheck")->trigger();
    QTRY_VERIFY(p.check()->isCurrent());
    QCOMPARE(p.rows().first(), QStringLiteral("4:4 エラー"));

    QTextCursor cursor(p.page->Text1()->document());
    cursor.setPosition(0);
    cursor.insertText(QStringLiteral("<!-- 新しい行 -->\n"));
    QTRY_COMPARE(p.rows().first(), QStringLiteral("5:4 エラー"));
    QTreeWidget* list = p.pane()->list();
    Q_EMIT list->itemActivated(list->topLevelItem(0), 0);
    QCOMPARE(p.selected(), QStringLiteral("<foo>"));
    // The recheck after the pause finds it there too.
    QTRY_VERIFY_WITH_TIMEOUT(p.check()->isCurrent(), 10000);
    QCOMPARE(p.rows().first(), QStringLiteral("5:4 エラー"));
}

// The mark is a wavy underline; resting the mouse on it shows the message.
void tst_PageCheckPane::hoverShowsTheMessage() {
    Program p;
    p.mdi.resize(900, 700);
    action(p.page->menuBar(), "mnuECheck")->trigger();
    QTRY_VERIFY(p.check()->isCurrent());
    QPlainTextEdit* text = p.page->Text1();
    // The marks join the text box's other marks a turn after the result.
    const auto marked = [text] {
        const QList<QTextEdit::ExtraSelection> marks = text->extraSelections();
        return std::any_of(marks.begin(), marks.end(), [](const QTextEdit::ExtraSelection& mark) {
            return mark.format.underlineStyle() == QTextCharFormat::WaveUnderline &&
                   mark.cursor.selectedText() == u"<foo>";
        });
    };
    QTRY_VERIFY(marked());

    QTextCursor onMark(text->document());
    onMark.setPosition(Page.indexOf(u"<foo>") + 2);
    const QPoint at = text->cursorRect(onMark).center();
    QHelpEvent help(QEvent::ToolTip, at, text->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(text->viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().contains(u"HTML の要素ではありません"), qPrintable(QToolTip::text()));
}

void tst_PageCheckPane::aCleanPageSaysSo() {
    Program p;
    p.page->setText(QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"UTF-8\">"
                                   "<title>t</title></head><body><p>x</p></body></html>\n"));
    action(p.page->menuBar(), "mnuECheck")->trigger();
    QTRY_COMPARE(p.status(), QStringLiteral("問題はありません。"));
    QVERIFY(p.rows().isEmpty());
    action(p.page->menuBar(), "mnuEJumpTag"); // untouched
    p.mdi.findChild<QLabel*>(QStringLiteral("StatusBarBox"))->clear();
    action(p.page->menuBar(), "mnuENextProblem")->trigger();
    QCOMPARE(p.status(), QStringLiteral("問題はありません。"));
}

// A result that comes back after the text changed is not shown: the check
// runs again on the new text.
void tst_PageCheckPane::aStaleResultIsDropped() {
    Program p;
    action(p.page->menuBar(), "mnuECheck")->trigger();
    // Typing at once, before the worker is back.
    p.page->setText(QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"UTF-8\">"
                                   "<title>t</title></head><body><bar>x</body></html>\n"));
    QTRY_VERIFY_WITH_TIMEOUT(p.check()->isCurrent(), 10000);
    QVERIFY(!p.rows().isEmpty());
    for (const DocumentCheck::Problem& problem : p.check()->problems())
        QCOMPARE(problem.found.line, 2);
}

QTEST_MAIN(tst_PageCheckPane)
#include "tst_pagecheckpane.moc"
