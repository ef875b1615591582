/*
 * Drives the Japanese text widgets as real Qt widgets: the conversion menu acting on a plain-text
 * box's selection, the character-count label that follows a box and its page document, and the
 * ruby dialog. The dialog gets its readings from a ReadingSource. ScriptedReadings answers with a
 * fixed availability and fixed parts, so the dialog's output does not depend on an installed
 * analyser. Menu items are found by object name, and select() sets a selection by document
 * positions.
 */
#include "common/textboxedit.h"
#include "html/pagedocument.h"
#include "japanesetext/charactercountlabel.h"
#include "japanesetext/conversionmenu.h"
#include "japanesetext/rubydialog.h"

#include <QAction>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

namespace {

class ScriptedReadings : public ReadingSource {
public:
    ScriptedReadings(bool available, QList<ReadingPart> parts)
        : m_available(available)
        , m_parts(std::move(parts)) {}
    bool isAvailable() override { return m_available; }
    QString note() const override { return u"読みの解析器がありません"_qs; }
    // The text asked for is ignored; every call returns the same parts.
    QList<ReadingPart> readings(const QString&) override { return m_parts; }

private:
    bool m_available;
    QList<ReadingPart> m_parts;
};

// Positions count UTF-16 units in the whole document, from being the anchor and to the cursor's
// end.
void select(QPlainTextEdit& box, int from, int to) {
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
}

// findChild returns null when no action under the menu has that name.
QAction* item(const ConversionMenu& menu, const char* name) {
    return menu.menu()->findChild<QAction*>(QString::fromLatin1(name));
}

} // namespace

class tst_JapaneseTextWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void conversionItemsFollowSelection();
    void conversionIsOneUndoStep_data();
    void conversionIsOneUndoStep();
    void countFollowsAfterAPause();
    void rubyDialog();
    void rubyDialogWithoutAnalyser();
    void canTakeRuby_data();
    void canTakeRuby();
};

// All ten items are disabled without a selection and enabled with one. Moving the cursor to the
// end drops the selection and disables them again.
void tst_JapaneseTextWidgets::conversionItemsFollowSelection() {
    QPlainTextEdit box;
    QMenu edit;
    ConversionMenu menu(&edit, &box);
    QCOMPARE(menu.items().size(), 10);
    box.setPlainText(u"ＡＢＣ"_qs);
    for (QAction* a : menu.items())
        QVERIFY(!a->isEnabled());
    select(box, 0, 2);
    for (QAction* a : menu.items())
        QVERIFY(a->isEnabled());
    box.moveCursor(QTextCursor::End);
    QVERIFY(!item(menu, "mnuVHalfWidth")->isEnabled());
    item(menu, "mnuVHalfWidth")->trigger(); // as a shortcut would: nothing happens
    QCOMPARE(box.toPlainText(), u"ＡＢＣ"_qs);
}

void tst_JapaneseTextWidgets::conversionIsOneUndoStep_data() {
    QTest::addColumn<QString>("itemName");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expected");
    // Only the text between tags becomes full width; the tag and its attribute value keep their
    // half-width a1.
    QTest::newRow("to full, markup kept")
        << "mnuVFullWidth" << int(TextEncoding::Utf8) << u"<A HREF=\"a1\">a1</A>\n"_qs
        << u"<A HREF=\"a1\">ａ１</A>\n"_qs;
    QTest::newRow("half katakana") << "mnuVKatakanaFull" << int(TextEncoding::Utf8)
                                   << u"<B>ﾃﾞｰﾀ</B>"_qs << u"<B>データ</B>"_qs;
    QTest::newRow("references, Shift_JIS") << "mnuVToReferences" << int(TextEncoding::Cp932)
                                           << u"<P>顔😀</P>"_qs << u"<P>顔&#x1F600;</P>"_qs;
    QTest::newRow("references, UTF-8: every non-ASCII")
        << "mnuVAllToReferences" << int(TextEncoding::Utf8) << u"<P>顔😀</P>"_qs
        << u"<P>&#x9854;&#x1F600;</P>"_qs;
    QTest::newRow("back, Shift_JIS keeps the emoji")
        << "mnuVFromReferences" << int(TextEncoding::Cp932) << u"&#x9854;&#x1F600;&lt;"_qs
        << u"顔&#x1F600;&lt;"_qs;
    // Qt's toPlainText() would give the no-break space as a plain one.
    QTest::newRow("wide space, no-break space kept")
        << "mnuVWideSpace" << int(TextEncoding::Utf8) << u"a\u3000b\u00A0c"_qs << u"a b\u00A0c"_qs;
    QTest::newRow("program code") << "mnuVEscapeMarkup" << int(TextEncoding::Utf8)
                                  << u"if (a<b && c>d)"_qs << u"if (a&lt;b &amp;&amp; c&gt;d)"_qs;
}

void tst_JapaneseTextWidgets::conversionIsOneUndoStep() {
    QFETCH(QString, itemName);
    QFETCH(int, encoding);
    QFETCH(QString, page);
    QFETCH(QString, expected);
    QPlainTextEdit box;
    QMenu edit;
    ConversionMenu menu(&edit, &box);
    // The menu asks this function for the page's encoding; here it always answers the row's
    // encoding.
    menu.setEncodingSource([encoding] { return TextEncoding(encoding); });
    // setPlainText starts a fresh undo history, so the only step before the conversion is the page
    // inserted below.
    box.setPlainText(u"前\n"_qs);
    box.moveCursor(QTextCursor::End);
    box.insertPlainText(page); // typed after the first line: the undo stack holds it
    // The selection starts at 2, after 前 and the line break, and covers exactly the inserted page.
    select(box, 2, 2 + int(page.size()));
    item(menu, itemName.toLatin1().constData())->trigger();
    QCOMPARE(textBoxText(&box), u"前\n"_qs + expected);
    // selectedText gives line breaks as U+2029, so the expected text is adjusted; the converted
    // text must stay selected.
    QCOMPARE(box.textCursor().selectedText(),
             QString(expected).replace(u'\n', QChar::ParagraphSeparator));
    // One undo restores the whole page and one redo the whole conversion, which shows the
    // conversion is a single edit step.
    box.undo();
    QCOMPARE(textBoxText(&box), u"前\n"_qs + page);
    box.redo();
    QCOMPARE(textBoxText(&box), u"前\n"_qs + expected);
}

void tst_JapaneseTextWidgets::countFollowsAfterAPause() {
    QWidget bar;
    CharacterCountLabel label(&bar);
    QPlainTextEdit box;
    box.setPlainText(u"<P>本文です</P>"_qs);
    // A new page's form: Shift_JIS.
    label.follow(&box, PageDocument::of(box.document()));
    // The <P> tags are not counted, so 本文です gives 4.
    QCOMPARE(label.text(), u"本文 4 字"_qs);

    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, u"ab"_qs);
    QCOMPARE(label.text(), u"本文 4 字"_qs); // not on each key
    // QTRY polls until the label's delayed update lands.
    QTRY_COMPARE(label.text(), u"本文 6 字"_qs);

    // The text is now "<P>本文です</P>ab", so positions 3 to 5 select 本文: 2 characters in a body of 4
    // + 2 = 6.
    select(box, 3, 5);
    QTRY_COMPARE(label.text(), u"選択 2 字 / 本文 6 字"_qs);

    QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    QCoreApplication::sendEvent(&label, &tip);
    // The tooltip is built when the ToolTip event arrives. 9 ASCII characters plus 4 characters at
    // 2 bytes each give 17 bytes, and the CR LF added for the final line end brings it to 19.
    QCOMPARE(label.toolTip(), u"1 行 / 19 バイト (Shift_JIS)"_qs);

    // Following no box clears the label.
    label.follow(nullptr, nullptr);
    QCOMPARE(label.text(), QString());
}

void tst_JapaneseTextWidgets::rubyDialog() {
    ScriptedReadings readings(true, {{u"食べる"_qs, u"タベル"_qs}, {u"お茶"_qs, u"オチャ"_qs}});
    RubyDialog dialog(u"食べるお茶"_qs, readings, false);
    auto* reading = dialog.findChild<QLineEdit*>(u"txtRubyReading"_qs);
    QCOMPARE(dialog.findChild<QLineEdit*>(u"txtRubyBase"_qs)->text(), u"食べるお茶"_qs);
    // The katakana readings of both parts are joined and shown in hiragana. The note stays hidden
    // while the analyser is available.
    QCOMPARE(reading->text(), u"たべるおちゃ"_qs);
    QVERIFY(!dialog.findChild<QLabel*>(u"lblRubyNote"_qs)->isVisibleTo(&dialog));
    // With false as the third argument the tags come out in lower case; in
    // rubyDialogWithoutAnalyser, true gives upper case.
    QCOMPARE(dialog.markup(),
             u"<ruby>食べるお茶<rp>(</rp><rt>たべるおちゃ</rt><rp>)</rp></ruby>"_qs);

    dialog.findChild<QRadioButton*>(u"optRubyPerKanji"_qs)->setChecked(true);
    // Per kanji, the field lists one reading for each kanji run, separated by spaces; the kana
    // between the runs get none.
    QCOMPARE(reading->text(), u"た ちゃ"_qs);
    reading->setText(u"く さ"_qs); // the user corrects the readings
    // The edited readings are applied to the kanji runs in order.
    QCOMPARE(dialog.markup(), u"<ruby>食<rp>(</rp><rt>く</rt><rp>)</rp></ruby>べるお"
                              u"<ruby>茶<rp>(</rp><rt>さ</rt><rp>)</rp></ruby>"_qs);
}

// With no analyser the field starts empty and the note shows the source's own note, but the markup
// is still built from what the user types.
void tst_JapaneseTextWidgets::rubyDialogWithoutAnalyser() {
    ScriptedReadings readings(false, {});
    RubyDialog dialog(u"漢字"_qs, readings, true);
    auto* reading = dialog.findChild<QLineEdit*>(u"txtRubyReading"_qs);
    QVERIFY(reading->text().isEmpty());
    auto* note = dialog.findChild<QLabel*>(u"lblRubyNote"_qs);
    QVERIFY(note->isVisibleTo(&dialog));
    QCOMPARE(note->text(), readings.note());
    reading->setText(u"かんじ"_qs);
    QCOMPARE(dialog.markup(), u"<RUBY>漢字<RP>(</RP><RT>かんじ</RT><RP>)</RP></RUBY>"_qs);
}

void tst_JapaneseTextWidgets::canTakeRuby_data() {
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("can");
    QTest::newRow("word") << u"漢字"_qs << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("tag") << u"<B>漢字"_qs << false;
    QTest::newRow("part of a tag") << u"B>漢字"_qs << false;
    QTest::newRow("reference") << u"漢&amp;字"_qs << false;
    // U+2029 is how a selection gives a line break. Only plain text without tags, parts of tags,
    // references or line breaks can take ruby.
    QTest::newRow("two lines") << u"漢\u2029字"_qs << false;
}

void tst_JapaneseTextWidgets::canTakeRuby() {
    QFETCH(QString, selection);
    QFETCH(bool, can);
    QCOMPARE(::canTakeRuby(selection), can);
}

QTEST_MAIN(tst_JapaneseTextWidgets)
#include "tst_japanesetextwidgets.moc"
