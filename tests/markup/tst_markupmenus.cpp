#include "japanesetext/ruby.h"
#include "markup/markupmenus.h"
#include "markup/usertags.h"
#include "modaldriver.h"
#include "testservices.h"

#include <QLineEdit>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// A stand-in for a document window: a menu bar and a text box.
struct DocumentWindow {
    // Widgets are parented to window, which deletes them with the struct; the menu bar takes the
    // layout's menu slot above the text box.
    DocumentWindow(const AppServices& services, UserTags& table) {
        menuBar = new QMenuBar(&window);
        Text1 = new QPlainTextEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->setMenuBar(menuBar);
        layout->addWidget(Text1);
        menus = new MarkupMenus(menuBar, Text1, services, table);
    }

    // Searches the whole window by object name and warns on a miss, returning null so the failure
    // shows at that name.
    QAction* action(const QString& name) const {
        QAction* found = window.findChild<QAction*>(name);
        if (!found)
            qWarning("no action %s", qPrintable(name));
        return found;
    }

    // Object names of the menu's actions in menu order, separators included since they carry names
    // too.
    QStringList actionNames(const QString& menuName) const {
        QStringList names;
        for (const QAction* a : window.findChild<QMenu*>(menuName)->actions())
            names.append(a->objectName());
        return names;
    }

    // Puts text in the text box with all of it selected.
    void setSelectedText(const QString& text) {
        Text1->setPlainText(text);
        // With an empty string selectAll leaves no selection, which the nothing-selected rows rely
        // on.
        Text1->selectAll();
    }

    QWidget window;
    QMenuBar* menuBar = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    MarkupMenus* menus = nullptr;
};

void click(QWidget* dialog, const QString& buttonName) {
    QPushButton* button = dialog->findChild<QPushButton*>(buttonName);
    // QVERIFY2 reports the missing button's name and returns from this helper.
    QVERIFY2(button, qPrintable(buttonName));
    button->click();
}

// The registered tags as the settings hold them, read at start-up.
void storeTags(SettingsStore& settings, const QStringList& values) {
    // UBound holds the count and entries are numbered from 1, each value a start|end pair as the
    // caller writes it.
    settings.WriteSetting(SettingsKeys::UserTags, QStringLiteral("UBound"),
                          QString::number(values.size()));
    for (int i = 0; i < values.size(); ++i)
        settings.WriteSetting(SettingsKeys::UserTags, QStringLiteral("UserTags%1").arg(i + 1),
                              values[i]);
}

// A single \n break, as the text box gives the line back.
const QString ListItemLine = QStringLiteral("    <LI>ここにﾘｽﾄ項目を入れてください。\n");

} // namespace

class tst_MarkupMenus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menus_data();
    void menus();
    void items_data();
    void items();
    void mailAddress();
    void color();
    void objectEditor();
    void userTagItems();
    void registerTagsThroughTheDialog();
    void rubyFollowsSelection();
    void rubyInsertedAsOneStep();
};

void tst_MarkupMenus::menus_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("items");

    // Menus are found by object name and their items listed in order; separators such as mnuSSep
    // and mnuISep count as items.
    QTest::newRow("format") << "mnuFormat"
                            << "書式(&M)"
                            << QStringList{"mnuHeader", "mnuStyleMain", "mnuAttributeMain",
                                           "mnuOther", "mnuFRuby"};
    QTest::newRow("insert") << "mnuInsert"
                            << "挿入(&I)"
                            << QStringList{"mnuParagraphMain", "mnuListMain", "mnuLinkMain",
                                           "mnuColor",         "mnuISep",     "mnuObjDialog",
                                           "mnuISep1",         "mnuLTagReg"};
    QTest::newRow("headings") << "mnuHeader"
                              << "ﾍｯﾀﾞﾘﾝｸﾞ(&H)"
                              << QStringList{"mnuLevel1", "mnuLevel2", "mnuLevel3",
                                             "mnuLevel4", "mnuLevel5", "mnuLevel6"};
    QTest::newRow("styles") << "mnuStyleMain"
                            << "ｽﾀｲﾙ(&S)"
                            << QStringList{"mnuStyle1",   "mnuStyle2",   "mnuStyle3",
                                           "mnuStyle4",   "mnuStyle5",   "mnuSSep",
                                           "mnuExStyle1", "mnuExStyle2", "mnuExStyle3"};
    QTest::newRow("alignment") << "mnuAttributeMain"
                               << "配置(&A)"
                               << QStringList{"mnuAttribute1", "mnuAttribute2", "mnuAttribute3",
                                              "mnuAttribute4"};
    QTest::newRow("phrases") << "mnuOther"
                             << "その他(&O)"
                             << QStringList{"mnuTerm1", "mnuTerm2", "mnuTerm3", "mnuTerm4",
                                            "mnuTerm5", "mnuTerm6", "mnuTerm7", "mnuTerm8"};
    QTest::newRow("paragraphs") << "mnuParagraphMain"
                                << "段落(&P)"
                                << QStringList{"mnuParagraph1", "mnuParagraph2", "mnuParagraph3"};
    QTest::newRow("lists") << "mnuListMain"
                           << "ﾘｽﾄ(&L)" << QStringList{"mnuList1", "mnuList2", "mnuList3",
                                                       "mnuList4", "mnuList5", "mnuList6"};
    QTest::newRow("links") << "mnuLinkMain"
                           << "ﾘﾝｸ(&K)" << QStringList{"mnuLink1", "mnuLink2", "mnuLink3"};
    // With no tags registered the menu holds only the new-tag item and its separator.
    QTest::newRow("registered tags, none registered")
        << "mnuLTagReg"
        << "登録ﾀｸﾞ" << QStringList{"mnuLTagNew", "mnuLTagSep"};
}

void tst_MarkupMenus::menus() {
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QStringList, items);

    TestServices test;
    UserTags table(test.settings);
    DocumentWindow doc(test.services, table);
    const QMenu* found = doc.window.findChild<QMenu*>(menu);
    QVERIFY(found);
    QCOMPARE(found->title(), caption);
    QCOMPARE(doc.actionNames(menu), items);
    // Only the format and insert menus sit on the menu bar; the rest are submenus within them.
    QCOMPARE(doc.menuBar->actions().size(), 2);
}

void tst_MarkupMenus::items_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("expected");

    // Row name and item are both the action's object name; each row selects abc and expects it
    // between start and end.
    auto wrap = [](const char* name, const char* caption, const QString& start,
                   const QString& end) {
        QTest::newRow(name) << name << caption << "abc" << start + QStringLiteral("abc") + end;
    };
    wrap("mnuLevel1", "ﾚﾍﾞﾙ&1", "<H1>", "</H1>");
    wrap("mnuLevel2", "ﾚﾍﾞﾙ&2", "<H2>", "</H2>");
    wrap("mnuLevel3", "ﾚﾍﾞﾙ&3", "<H3>", "</H3>");
    wrap("mnuLevel4", "ﾚﾍﾞﾙ&4", "<H4>", "</H4>");
    wrap("mnuLevel5", "ﾚﾍﾞﾙ&5", "<H5>", "</H5>");
    wrap("mnuLevel6", "ﾚﾍﾞﾙ&6", "<H6>", "</H6>");
    wrap("mnuStyle1", "太字(&B)", "<B>", "</B>");
    wrap("mnuStyle2", "斜体(&I)", "<I>", "</I>");
    wrap("mnuStyle3", "下線(&U)", "<U>", "</U>");
    wrap("mnuStyle4", "等幅(&T)", "<TT>", "</TT>");
    wrap("mnuStyle5", "ｺﾒﾝﾄ(&C)", "<!--", "-->");
    wrap("mnuExStyle1", "字消し線(&R)", "<STRIKE>", "</STRIKE>");
    wrap("mnuExStyle2", "上付き(&P)", "<SUP>", "</SUP>");
    wrap("mnuExStyle3", "下付き(&S)", "<SUB>", "</SUB>");
    wrap("mnuAttribute1", "左揃え(&L)", "<LEFT>", "</LEFT>");
    wrap("mnuAttribute2", "中央(&C)", "<CENTER>", "</CENTER>");
    wrap("mnuAttribute3", "右揃え(&R)", "<RIGHT>", "</RIGHT>");
    wrap("mnuAttribute4", "均等(&J)", "<JUSTIFY>", "</JUSTIFY>");
    wrap("mnuTerm1", "強調(&E)", "<EM>", "</EM>");
    wrap("mnuTerm2", "最強調(&S)", "<STRONG>", "</STRONG>");
    wrap("mnuTerm3", "ｺｰﾄﾞ(&C)", "<CODE>", "</CODE>");
    wrap("mnuTerm4", "ｷｰﾎﾞｰﾄﾞ(&K)", "<KBD>", "</KBD>");
    wrap("mnuTerm5", "変数(&V)", "<VAR>", "</VAR>");
    wrap("mnuTerm6", "ｻﾝﾌﾟﾙ(&M)", "<SAMP>", "</SAMP>");
    wrap("mnuTerm7", "定義(&D)", "<DFN>", "</DFN>");
    wrap("mnuTerm8", "引用(&I)", "<CITE>", "</CITE>");
    wrap("mnuParagraph1", "段落(&P)", "<P>", "</P>");
    wrap("mnuLink1", "ﾘﾝｸ(&L)", "<A HREF=\"http:\">", "</A>");
    wrap("mnuLink2", "ｲﾒｰｼﾞ(&I)", "<IMG SRC=\"", "\">");
    wrap("mnuLink3", "ﾒｰﾙ(&M)", "<A HREF=\"mailto:\">", "</A>");

    // The break follows the selection with no end tag.
    QTest::newRow("line break") << "mnuParagraph2"
                                << "段区切り(&B)"
                                << "abc"
                                << "abc<BR>\n";
    QTest::newRow("rule") << "mnuParagraph3"
                          << "ﾙｰﾗｰ(&R)"
                          << "abc"
                          << "\n<HR>\nabc";
    // abc stays first, then the start tag, placeholder item and end tag, each on a line of its
    // own.
    auto list = [](const char* name, const char* caption, const QString& start,
                   const QString& end) {
        QTest::newRow(name) << name << caption << "abc"
                            << QStringLiteral("abc\n") + start + u'\n' + ListItemLine + end + u'\n';
    };
    list("mnuList1", "段落番号(&O)", "<OL>", "</OL>");
    list("mnuList2", "箇条書き(&U)", "<UL>", "</UL>");
    list("mnuList3", "ﾒﾆｭｰ(&M)", "<MENU>", "</MENU>");
    list("mnuList5", "ﾃﾞｨﾚｸﾄﾘ(&D)", "<DIR>", "</DIR>");
    // mnuList4 makes a definition list, so it carries the term placeholder instead of the list
    // item.
    QTest::newRow("mnuList4") << "mnuList4"
                              << "見出し(&I)"
                              << "abc"
                              << "abc\n<DL>\n    <DT>ここに見出しを入れてください。"
                                 "<DD>ここに説明を入れてください。\n</DL>\n";
    QTest::newRow("mnuList6") << "mnuList6"
                              << "ﾘｽﾄ(&L)"
                              << "abc"
                              << "abc\n" + ListItemLine;

    // An empty selection gives the comment its placeholder.
    QTest::newRow("comment placeholder") << "mnuStyle5"
                                         << "ｺﾒﾝﾄ(&C)"
                                         << ""
                                         << "<!--ここにｺﾒﾝﾄを入れて-->";
    QTest::newRow("centre, nothing selected") << "mnuAttribute2"
                                              << "中央(&C)"
                                              << ""
                                              << "<CENTER></CENTER>";
    // A selected four-character tag is rewritten with ALIGN instead of wrapped.
    QTest::newRow("centre on a selected tag") << "mnuAttribute2"
                                              << "中央(&C)"
                                              << "<TD>"
                                              << "<TD ALIGN=CENTER>";
    QTest::newRow("list item, nothing selected") << "mnuList6"
                                                 << "ﾘｽﾄ(&L)"
                                                 << "" << ListItemLine;
}

void tst_MarkupMenus::items() {
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QString, selection);
    QFETCH(QString, expected);

    TestServices test;
    UserTags table(test.settings);
    DocumentWindow doc(test.services, table);
    QAction* action = doc.action(item);
    QVERIFY(action);
    // The caption is checked before triggering, so a reworded item fails here.
    QCOMPARE(action->text(), caption);

    doc.setSelectedText(selection);
    action->trigger();
    QCOMPARE(doc.Text1->toPlainText(), expected);
}

void tst_MarkupMenus::mailAddress() {
    TestServices test;
    UserTags table(test.settings);
    DocumentWindow doc(test.services, table);
    // The address is written after the menus are built, so it has to be read when the item runs.
    test.settings.WriteSetting(SettingsKeys::Product, QStringLiteral("EMailAddress"),
                               QStringLiteral("taro@example.jp"));
    doc.setSelectedText(QStringLiteral("abc"));
    doc.action(QStringLiteral("mnuLink3"))->trigger();
    // The address is both the HREF target and the link text ahead of the selected abc.
    QCOMPARE(doc.Text1->toPlainText(),
             QStringLiteral("<A HREF=\"mailto:taro@example.jp\">taro@example.jpabc</A>"));

    // Read at each use: a changed address is used by the next command.
    test.settings.WriteSetting(SettingsKeys::Product, QStringLiteral("EMailAddress"),
                               QStringLiteral("c@d.jp"));
    doc.setSelectedText(QString());
    doc.action(QStringLiteral("mnuLink3"))->trigger();
    QCOMPARE(doc.Text1->toPlainText(), QStringLiteral("<A HREF=\"mailto:c@d.jp\">c@d.jp</A>"));
}

void tst_MarkupMenus::color() {
    TestServices test;
    UserTags table(test.settings);
    DocumentWindow doc(test.services, table);
    QAction* item = doc.action(QStringLiteral("mnuColor"));
    QCOMPARE(item->text(), QStringLiteral("色の指定(&C)..."));

    // Cancelled: the document stays as it was.
    doc.setSelectedText(QStringLiteral("abc"));
    // With no colour result queued the choice counts as cancelled and the text stays abc.
    item->trigger();
    QCOMPARE(doc.Text1->toPlainText(), QStringLiteral("abc"));
    // Not even an empty edit reaches the undo stack.
    QVERIFY(!doc.Text1->document()->isUndoAvailable());

    CommonDialogBackend::ColorResult chosen;
    chosen.accepted = true;
    chosen.color = 0x1000FF;
    // Queues an accepted choice of 0x1000FF for the next dialog; it is inserted as "#FF0010" ahead
    // of abc, as colorCommand formats it.
    test.dialogs.colorResults.enqueue(chosen);
    item->trigger();
    QCOMPARE(doc.Text1->toPlainText(), QStringLiteral("\"#FF0010\"abc"));
    // Every call starts on black.
    QCOMPARE(test.dialogs.colorInitials, (QList<quint32>{0, 0}));
}

void tst_MarkupMenus::objectEditor() {
    TestServices test;
    UserTags table(test.settings);
    DocumentWindow doc(test.services, table);
    // Counts emissions of objectEditorRequested; the item only signals and leaves the text alone.
    QSignalSpy requested(doc.menus, &MarkupMenus::objectEditorRequested);
    QAction* item = doc.action(QStringLiteral("mnuObjDialog"));
    // The action found by name is the same object the menus hand out.
    QCOMPARE(item, doc.menus->objectEditorAction());
    QCOMPARE(item->text(), QStringLiteral("ｵﾌﾞｼﾞｪｸﾄｴﾃﾞｨﾀ(&D)"));
    item->trigger();
    QCOMPARE(requested.count(), 1);
    QCOMPARE(doc.Text1->toPlainText(), QString());
}

void tst_MarkupMenus::userTagItems() {
    TestServices test;
    // Two stored pairs, start and end joined by |.
    storeTags(test.settings,
              {QStringLiteral("<FONT SIZE=5>|</FONT>"), QStringLiteral("&lt;|&gt;")});
    UserTags table(test.settings);
    DocumentWindow doc(test.services, table);
    QCOMPARE(doc.actionNames(QStringLiteral("mnuLTagReg")),
             (QStringList{"mnuLTagNew", "mnuLTagSep", "mnuLUserTag1", "mnuLUserTag2"}));
    // BuiltMenuCount follows the number of items made, 2 here.
    QCOMPARE(table.table().BuiltMenuCount, 2);
    QAction* font = doc.action(QStringLiteral("mnuLUserTag1"));
    // The | between start and end shows as ～ in the caption.
    QCOMPARE(font->text(), QStringLiteral("<FONT SIZE=5>～</FONT>"));
    // An ampersand shows as itself, not as a mnemonic.
    QCOMPARE(doc.action(QStringLiteral("mnuLUserTag2"))->iconText(), QStringLiteral("&lt;～&gt;"));

    doc.setSelectedText(QStringLiteral("abc"));
    doc.action(QStringLiteral("mnuLUserTag2"))->trigger();
    // &lt; and &gt; are inserted as literal text around the selection.
    QCOMPARE(doc.Text1->toPlainText(), QStringLiteral("&lt;abc&gt;"));
    doc.Text1->clear();
    // With the box cleared there is no selection, so the font item inserts just its two tags.
    font->trigger();
    QCOMPARE(doc.Text1->toPlainText(), QStringLiteral("<FONT SIZE=5></FONT>"));

    // The items follow the registered tags.
    table.commit(UserTagList());
    // Committing an empty list rebuilds the submenu down to its two fixed items and resets
    // BuiltMenuCount.
    QCOMPARE(doc.actionNames(QStringLiteral("mnuLTagReg")),
             (QStringList{"mnuLTagNew", "mnuLTagSep"}));
    QCOMPARE(table.table().BuiltMenuCount, 0);

    // A table cut short at start-up keeps its empty last entry as an item.
    storeTags(test.settings, {QStringLiteral("<B>|</B>"), QStringLiteral("no bar")});
    // A new table reads the rewritten settings, whose second entry has no |.
    UserTags damaged(test.settings);
    DocumentWindow other(test.services, damaged);
    QCOMPARE(other.menus->userTagItems().size(), 2);
    // That entry gives empty start and end, so its caption is just ～.
    QCOMPARE(other.action(QStringLiteral("mnuLUserTag2"))->text(), QStringLiteral("～"));
}

void tst_MarkupMenus::registerTagsThroughTheDialog() {
    TestServices test;
    UserTags table(test.settings);
    // Two windows over one table, so a change made from either must reach both.
    std::array<std::unique_ptr<DocumentWindow>, 2> docs{
        std::make_unique<DocumentWindow>(test.services, table),
        std::make_unique<DocumentWindow>(test.services, table)};
    QAction* tagNew = docs[1]->action(QStringLiteral("mnuLTagNew"));
    QCOMPARE(tagNew->text(), QStringLiteral("ﾀｸﾞの登録"));

    // Registered before the trigger because the tag dialog runs modally; the inner handler is
    // registered first inside it, so it is in place when cmdSys0 opens the add dialog.
    WhenModalShown(QStringLiteral("frmTag"), [](QWidget* tagDialog) {
        WhenModalShown(QStringLiteral("frmAddTag"), [](QWidget* addDialog) {
            addDialog->findChild<QLineEdit*>(QStringLiteral("txtTag0"))
                ->setText(QStringLiteral("<FONT SIZE=5>"));
            addDialog->findChild<QLineEdit*>(QStringLiteral("txtTag1"))
                ->setText(QStringLiteral("</FONT>"));
            // cndOK is the add dialog's confirm button, used by its name as it stands.
            click(addDialog, QStringLiteral("cndOK"));
        });
        click(tagDialog, QStringLiteral("cmdSys0"));
        // cmdOK confirms the tag dialog, after which the checks below find the pair stored and
        // every window's items rebuilt.
        click(tagDialog, QStringLiteral("cmdOK"));
    });
    tagNew->trigger();

    // Reads a raw value from the UserTags section of the shared settings.
    const auto stored = [&test](const char* name) {
        return test.settings.ReadSetting(SettingsKeys::UserTags, QLatin1String(name));
    };
    QCOMPARE(stored("UBound"), QStringLiteral("1"));
    // The pair is stored joined by |, the same form storeTags writes.
    QCOMPARE(stored("UserTags1"), QStringLiteral("<FONT SIZE=5>|</FONT>"));
    for (const auto& doc : docs) {
        QCOMPARE(doc->menus->userTagItems().size(), 1);
        QCOMPARE(doc->action(QStringLiteral("mnuLUserTag1"))->text(),
                 QStringLiteral("<FONT SIZE=5>～</FONT>"));
    }
    docs[0]->setSelectedText(QStringLiteral("abc"));
    docs[0]->action(QStringLiteral("mnuLUserTag1"))->trigger();
    // The item added through the second window works in the first.
    QCOMPARE(docs[0]->Text1->toPlainText(), QStringLiteral("<FONT SIZE=5>abc</FONT>"));

    // Deleting every pair and confirming empties every window's items.
    WhenModalShown(QStringLiteral("frmTag"), [](QWidget* tagDialog) {
        // Row 0 is the only pair; it must be current before cmdSys1 removes it.
        tagDialog->findChild<QListWidget*>(QStringLiteral("lstTag"))->setCurrentRow(0);
        click(tagDialog, QStringLiteral("cmdSys1"));
        click(tagDialog, QStringLiteral("cmdOK"));
    });
    // This time the dialog is opened from the other window.
    docs[0]->action(QStringLiteral("mnuLTagNew"))->trigger();
    QCOMPARE(stored("UBound"), QStringLiteral("0"));
    for (const auto& doc : docs) {
        QCOMPARE(doc->actionNames(QStringLiteral("mnuLTagReg")),
                 (QStringList{"mnuLTagNew", "mnuLTagSep"}));
    }
    // hasTags on the shared table is false once the empty list is confirmed.
    QVERIFY(!table.table().hasTags());
}

namespace {

// A reading source that always answers, giving the whole text a single katakana reading.
class ScriptedReadings : public ReadingSource {
public:
    bool isAvailable() override { return true; }
    QString note() const override { return {}; }
    QList<ReadingPart> readings(const QString& text) override {
        // One part covering all of text; the ruby dialog is expected to show it as hiragana.
        return {{text, QStringLiteral("カンジ")}};
    }
};

} // namespace

// "ﾙﾋﾞ(&R)..." is enabled for a selection of plain text only, as the
// selection changes, without opening the menu.
void tst_MarkupMenus::rubyFollowsSelection() {
    TestServices test;
    UserTags table(test.settings);
    DocumentWindow doc(test.services, table);
    QAction* ruby = doc.action(QStringLiteral("mnuFRuby"));
    QCOMPARE(ruby->text(), QStringLiteral("ﾙﾋﾞ(&R)..."));
    // Disabled at the start, with nothing selected.
    QVERIFY(!ruby->isEnabled());
    doc.setSelectedText(QStringLiteral("漢字"));
    QVERIFY(ruby->isEnabled());
    doc.setSelectedText(QStringLiteral("<B>漢字</B>"));
    // A selection holding tags turns it off again.
    QVERIFY(!ruby->isEnabled());
    // Moving to the end drops the selection, which also disables it.
    doc.Text1->moveCursor(QTextCursor::End);
    QVERIFY(!ruby->isEnabled());
}

void tst_MarkupMenus::rubyInsertedAsOneStep() {
    TestServices test;
    UserTags table(test.settings);
    DocumentWindow doc(test.services, table);
    ScriptedReadings readings;
    // setReadingSource takes the address of readings, so readings must stay alive while the item
    // runs.
    doc.menus->setReadingSource(&readings);
    doc.Text1->setPlainText(QStringLiteral("<p>漢字</p>"));
    QTextCursor cursor = doc.Text1->textCursor();
    // Positions 3 to 5 select 漢字 between <p> and </p>.
    cursor.setPosition(3);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    doc.Text1->setTextCursor(cursor);
    WhenModalShown(QStringLiteral("frmRuby"), [](QWidget* dialog) {
        // The source's katakana カンジ must appear as hiragana かんじ in the reading field.
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("txtRubyReading"))->text(),
                 QStringLiteral("かんじ"));
        // Uses the dialog's only button box; OK accepts the reading.
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    doc.action(QStringLiteral("mnuFRuby"))->trigger();
    // In the page's lower-case tags.
    QCOMPARE(doc.Text1->toPlainText(),
             QStringLiteral("<p><ruby>漢字<rp>(</rp><rt>かんじ</rt><rp>)</rp></ruby></p>"));
    // One undo removes all of the ruby markup, so the insertion was a single edit.
    doc.Text1->undo();
    QCOMPARE(doc.Text1->toPlainText(), QStringLiteral("<p>漢字</p>"));
}

QTEST_MAIN(tst_MarkupMenus)
#include "tst_markupmenus.moc"
