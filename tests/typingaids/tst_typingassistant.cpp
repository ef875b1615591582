/*
 * Drives TypingAssistant on a real QPlainTextEdit with key clicks and input-method events. It
 * checks auto-closed end tags, linked renaming of start and end tags, undo steps, and the
 * completion list. The Editor writes any given settings into the TestServices store before
 * TypingAidOptions is created, then attaches the assistant and sends keys to the completion popup
 * while it is shown. Settings changed later take effect only after reload, which emits changed
 * only when something differs.
 */
#include "common/settingsstore.h"
#include "highlight/htmlhighlighter.h"
#include "testservices.h"
#include "typingaids/typingaidoptions.h"
#include "typingaids/typingassistant.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// A text box with the typing aids, shown and focused as a document's is.
struct Editor {
    // Settings are written under SettingsKeys::Product before the options are made, so the options
    // start from them; for example, Completion set to 0 keeps the list shut.
    explicit Editor(const QString& withCaret = QString(), const QMap<QString, QString>& stored = {}) {
        for (auto it = stored.begin(); it != stored.end(); ++it)
            ts.settings.WriteSetting(SettingsKeys::Product, it.key(), it.value());
        options = std::make_unique<TypingAidOptions>(ts.settings, nullptr);
        assistant = new TypingAssistant(&box, *options);
        box.resize(400, 300);
        box.show();
        box.activateWindow();
        box.setFocus();
        // The window must be exposed before keys are clicked into it; otherwise the whole run
        // stops here.
        if (!QTest::qWaitForWindowExposed(&box))
            qFatal("text box not shown");
        setText(withCaret);
    }
    void setText(const QString& withCaret) {
        // The '|' marks the caret and is removed from the text. '<di|v>' becomes '<div>' with the
        // caret at 3, and with no '|' indexOf gives -1, so qMax puts the caret at 0.
        box.setPlainText(QString(withCaret).remove(u'|'));
        QTextCursor cursor = box.textCursor();
        cursor.setPosition(qMax(0, int(withCaret.indexOf(u'|'))));
        box.setTextCursor(cursor);
    }
    // The text with "|" at the caret.
    QString shown() const {
        QString text = box.toPlainText();
        return text.insert(box.textCursor().position(), u'|');
    }
    // Types the keys one by one as key events; "【...】" is committed by an
    // input method, "\b" is Backspace, "\x7f" Delete.
    void type(const QString& keys) {
        // For a bracketed run, the text between the brackets is committed in one event and i jumps
        // to the closing bracket. Every other character becomes a key click through toLatin1, so
        // plain keys must be Latin-1.
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QChar c = keys[i];
            if (c == u'【') {
                const qsizetype end = keys.indexOf(u'】', i);
                commit(keys.mid(i + 1, end - i - 1));
                i = end;
            } else if (c == u'\b') {
                QTest::keyClick(target(), Qt::Key_Backspace);
            } else if (c == QChar(0x7f)) {
                QTest::keyClick(target(), Qt::Key_Delete);
            } else {
                QTest::keyClick(target(), c.toLatin1());
            }
        }
    }
    // Keys go to the list while it is shown, as the window system sends them.
    QWidget* target() {
        // The static_cast only gives both branches of the conditional the same QWidget* type.
        return assistant->isCompletionShown() ? static_cast<QWidget*>(popup()) : &box;
    }
    void preedit(const QString& text) {
        // A preedit with no attributes: the composing text is shown but not yet committed.
        QInputMethodEvent event(text, {});
        QCoreApplication::sendEvent(&box, &event);
    }
    void commit(const QString& text) {
        // A commit with an empty preedit ends any composition and inserts the text.
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(&box, &event);
    }
    QAbstractItemView* popup() const { return assistant->completer()->popup(); }
    // This reads the completer's own model, not a filtered view. Narrowing shows up here only
    // because the assistant gives the completer a model holding just the matching names.
    QStringList listed() const {
        QStringList names;
        const QAbstractItemModel* model = assistant->completer()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names.append(model->index(row, 0).data(Qt::EditRole).toString());
        return names;
    }
    // The popup's current row, read in the edit role that holds the entry's name.
    QString highlighted() const { return popup()->currentIndex().data(Qt::EditRole).toString(); }

    TestServices ts;
    QPlainTextEdit box;
    std::unique_ptr<TypingAidOptions> options;
    TypingAssistant* assistant = nullptr;
};

} // namespace

class tst_TypingAssistant : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Completion is off here: these rows are about what typing leaves.
    void typedSequences_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        QTest::newRow("end tag after start tag") << "|" << "<P>" << "<P>|</P>";
        QTest::newRow("as typed, attributes")
            << "|" << "<table border=1>" << "<table border=1>|</table>";
        // Void elements such as BR get no end tag, and neither does a tag typed inside a comment,
        // a doctype or an attribute value.
        QTest::newRow("void") << "|" << "<BR>" << "<BR>|";
        QTest::newRow("comment") << "|" << "<!-- <p>" << "<!-- <p>|";
        QTest::newRow("doctype") << "|" << "<!DOCTYPE html>" << "<!DOCTYPE html>|";
        QTest::newRow("in a value") << "|" << "<a title=\"<b>" << "<a title=\"<b>|";
        // An end tag already right after the caret is not added a second time.
        QTest::newRow("end tag already there") << "|</p>" << "<p>" << "<p>|</p>";
        QTest::newRow("typing on inside")
            << "|" << "<ul><li>a</" << "<ul><li>a</|</li></ul>";
        // Typing '</' finishes the innermost open element, p, and puts the caret after it.
        QTest::newRow("</ closes the innermost")
            << "<div><p>text|" << "</" << "<div><p>text</p>|";
        QTest::newRow("Japanese outside a tag")
            << "|" << "<p>【日本語】" << "<p>日本語|</p>";
        QTest::newRow("Japanese inside a tag")
            << "|" << "<p title=\"【日本語】\">" << "<p title=\"日本語\">|</p>";
        // In the linked rows, an edit inside a tag name is mirrored in the matching tag: x typed
        // at 'di|v' makes div into dixv on both sides. No rename follows a space after the name, a
        // void br, or an input-method commit.
        QTest::newRow("linked: typed in the start tag")
            << "<di|v>a</div>" << "x" << "<dix|v>a</dixv>";
        QTest::newRow("linked: typed in the end tag")
            << "<div>a</div|>" << "s" << "<divs>a</divs|>";
        QTest::newRow("linked: backspace") << "<div|>a</div>" << "\b\b" << "<d|>a</d>";
        QTest::newRow("linked: delete") << "<|span>a</span>" << "\x7f" << "<|pan>a</pan>";
        QTest::newRow("linked: nested")
            << "<div><di|v>a</div></div>" << "X" << "<div><diX|v>a</diXv></div>";
        QTest::newRow("linked: not past the name")
            << "<p|>a</p>" << " " << "<p |>a</p>";
        QTest::newRow("linked: void") << "<b|r>a</br>" << "x" << "<bx|r>a</br>";
        QTest::newRow("linked: Japanese commit")
            << "<di|v>a</div>" << "【日本】" << "<di日本|v>a</div>";
    }
    void typedSequences() {
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        // Completion is off so no list can take keys meant for the text.
        Editor editor(before, {{"Completion", "0"}});
        editor.type(keys);
        QCOMPARE(editor.shown(), after);
    }

    void eachInsertionIsAnUndoStepOfItsOwn() {
        Editor editor("<BODY>\n|\n</BODY>");
        editor.type("<P>");
        QCOMPARE(editor.shown(), QStringLiteral("<BODY>\n<P>|</P>\n</BODY>"));
        // The first undo removes only the added end tag; the second removes the typed start tag.
        editor.box.undo();
        QCOMPARE(editor.box.toPlainText(), QStringLiteral("<BODY>\n<P>\n</BODY>"));
        editor.box.undo();
        QCOMPARE(editor.box.toPlainText(), QStringLiteral("<BODY>\n\n</BODY>"));

        // Typing after the end tag was added stays apart from it.
        editor.setText("|");
        editor.type("<b>x");
        QCOMPARE(editor.shown(), QStringLiteral("<b>x|</b>"));
        // The first undo takes back the x and the second takes back the end tag.
        editor.box.undo();
        QCOMPARE(editor.box.toPlainText(), QStringLiteral("<b></b>"));
        editor.box.undo();
        QCOMPARE(editor.box.toPlainText(), QStringLiteral("<b>"));

        // A linked rename goes with its key.
        editor.setText("<di|v>a</div>");
        editor.type("x");
        QCOMPARE(editor.box.toPlainText(), QStringLiteral("<dixv>a</dixv>"));
        // One undo reverts both sides of the rename, and one redo restores both.
        editor.box.undo();
        QCOMPARE(editor.box.toPlainText(), QStringLiteral("<div>a</div>"));
        editor.box.redo();
        QCOMPARE(editor.box.toPlainText(), QStringLiteral("<dixv>a</dixv>"));
    }

    void completionNarrowsAndIsTakenWithEnterOrTab_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("take"); // Qt::Key_Return or Qt::Key_Tab
        QTest::addColumn<QString>("after");
        QTest::newRow("element, Enter") << "|" << "<ta" << int(Qt::Key_Return) << "<table|";
        QTest::newRow("element, Tab") << "|" << "<fo" << int(Qt::Key_Tab) << "<font|";
        // On an upper-case page the taken entry comes in upper case, so ta becomes TABLE.
        QTest::newRow("upper-case page")
            << "<HTML>\n<BODY>\n|" << "<ta" << int(Qt::Key_Return) << "<HTML>\n<BODY>\n<TABLE|";
        // Taking an attribute adds =\"\" with the caret between the quotes; taking a reference
        // includes its closing ';'.
        QTest::newRow("attribute") << "|" << "<img al" << int(Qt::Key_Tab) << "<img align=\"|\"";
        QTest::newRow("value") << "<p align=\"|\"" << "c" << int(Qt::Key_Return)
                               << "<p align=\"center|\"";
        QTest::newRow("reference") << "<p>|" << "&hel" << int(Qt::Key_Return) << "<p>&hellip;|";
        QTest::newRow("end tag") << "<div><em>x|" << "</" << int(Qt::Key_Return)
                                 << "<div><em>x</em>|";
    }
    void completionNarrowsAndIsTakenWithEnterOrTab() {
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(int, take);
        QFETCH(QString, after);
        // AutoClose is off so the taken entry is the only change to the text.
        Editor editor(before, {{"AutoClose", "0"}});
        editor.type(keys);
        QVERIFY(editor.assistant->isCompletionShown());
        // The take key goes straight to the popup, where type() would also send it.
        QTest::keyClick(editor.popup(), Qt::Key(take));
        QCOMPARE(editor.shown(), after);
    }

    void listNarrowsAsOneTypes() {
        Editor editor("|");
        // '<' alone lists more than a hundred names, and each letter narrows them by prefix: 'th'
        // leaves th and thead, with the first highlighted.
        editor.type("<");
        QVERIFY(editor.assistant->isCompletionShown());
        const qsizetype all = editor.listed().size();
        QVERIFY(all > 100);
        editor.type("t");
        const QStringList t = editor.listed();
        QVERIFY(t.size() < all && t.size() > 5);
        QVERIFY(std::all_of(t.begin(), t.end(), [](const QString& n) { return n.startsWith("t"); }));
        editor.type("h");
        QCOMPARE(editor.listed(), (QStringList{"th", "thead"}));
        QCOMPARE(editor.highlighted(), QStringLiteral("th"));
        QTest::keyClick(editor.popup(), Qt::Key_Down);
        QCOMPARE(editor.highlighted(), QStringLiteral("thead"));
        // Narrowed to nothing: the list goes away and typing goes on.
        editor.type("x");
        QVERIFY(!editor.assistant->isCompletionShown());
        QCOMPARE(editor.shown(), QStringLiteral("<thx|"));

        // Backspace widens it again while it is shown.
        editor.setText("|");
        editor.type("<tab");
        QCOMPARE(editor.listed(), QStringList{"table"});
        // Two Backspaces take '<tab' back to '<t', so more names than table are listed again.
        editor.type("\b\b");
        QVERIFY(editor.listed().size() > 1);

        // Esc closes it and leaves the text.
        editor.setText("<p>|");
        editor.type("<");
        QVERIFY(editor.assistant->isCompletionShown());
        QTest::keyClick(editor.popup(), Qt::Key_Escape);
        QVERIFY(!editor.assistant->isCompletionShown());
        QCOMPARE(editor.shown(), QStringLiteral("<p><|"));
        // Plain text typed after it opens nothing.
        editor.type(" ab");
        QVERIFY(!editor.assistant->isCompletionShown());
    }

    // Taking 'type' inserts type=\"\" and at once reopens the list with that attribute's values,
    // text first; 'ch' then narrows them to checkbox.
    void takenAttributeGoesOnToItsValues() {
        Editor editor("|");
        editor.type("<input ty");
        QTest::keyClick(editor.popup(), Qt::Key_Return);
        QCOMPARE(editor.shown(), QStringLiteral("<input type=\"|\""));
        QVERIFY(editor.assistant->isCompletionShown());
        QCOMPARE(editor.listed().first(), QStringLiteral("text"));
        editor.type("ch");
        QCOMPARE(editor.listed(), QStringList{"checkbox"});
    }

    // A letter at the start of a line goes on with a name only inside a tag
    // running over lines; with the page coloured, the line before tells.
    void aLetterStartingALineOpensTheListInATagAlone_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("shown");
        QTest::newRow("in a tag over lines") << "<p>x</p>\n<img\n|" << true;
        QTest::newRow("after text") << "<p>x</p>\ntext\n|" << false;
        QTest::newRow("after a comment") << "<!-- <img\n-->\n|" << false;
    }
    void aLetterStartingALineOpensTheListInATagAlone() {
        QFETCH(QString, before);
        QFETCH(bool, shown);
        // Each row runs once without and once with HtmlHighlighter. The text is set again after
        // the highlighter is attached so the whole page is coloured from the start.
        for (const bool coloured : {false, true}) {
            Editor editor(before);
            if (coloured) {
                new HtmlHighlighter(editor.box.document());
                editor.setText(before);
            }
            editor.type("al");
            QCOMPARE(editor.assistant->isCompletionShown(), shown);
        }
    }

    void inputMethodComposingKeepsTheListShut() {
        Editor editor("<p>|</p>");
        // A preedit closes an open list, Return during composing opens nothing, and the commit
        // leaves the '<' and the committed text in place.
        editor.type("<");
        QVERIFY(editor.assistant->isCompletionShown());
        editor.preedit(QStringLiteral("にほんご"));
        QVERIFY(!editor.assistant->isCompletionShown());
        // A key the composition needs goes to it, not to a list.
        QTest::keyClick(&editor.box, Qt::Key_Return);
        QVERIFY(!editor.assistant->isCompletionShown());
        editor.commit(QStringLiteral("日本語"));
        QVERIFY(!editor.assistant->isCompletionShown());
        // Newlines are stripped so the check does not depend on whether the Return pressed while
        // composing added one.
        QCOMPARE(editor.box.toPlainText().remove(u'\n'), QStringLiteral("<p><日本語</p>"));

        // Composing just after "&": no list opens on the commit either.
        editor.setText("|");
        editor.preedit(QStringLiteral("あ"));
        editor.commit(QStringLiteral("&"));
        QVERIFY(!editor.assistant->isCompletionShown());
    }

    void switchedOffInAnOpenDocument() {
        Editor editor("|");
        editor.type("<P>");
        QCOMPARE(editor.shown(), QStringLiteral("<P>|</P>"));

        // Write stores the three switches and reload applies them to the open editor. With all
        // three off there is no end tag, no list on '</', and no linked rename. The middle switch
        // turns completion off, as {true, false, true} shows below.
        TypingAidOptions::Write(editor.ts.settings, {false, false, false});
        editor.options->reload();

        editor.setText("|");
        editor.type("<P>");
        QCOMPARE(editor.shown(), QStringLiteral("<P>|"));
        editor.type("</");
        QCOMPARE(editor.shown(), QStringLiteral("<P></|"));
        QVERIFY(!editor.assistant->isCompletionShown());
        editor.setText("<di|v>a</div>");
        editor.type("x");
        QCOMPARE(editor.shown(), QStringLiteral("<dix|v>a</div>"));

        // A list already shown closes when completion is switched off.
        TypingAidOptions::Write(editor.ts.settings, {true, true, true});
        editor.options->reload();
        editor.setText("|");
        editor.type("<");
        QVERIFY(editor.assistant->isCompletionShown());
        TypingAidOptions::Write(editor.ts.settings, {true, false, true});
        // The spy is made after Write and before reload, so it counts only the reload's signal;
        // the second reload, with nothing changed, adds none.
        QSignalSpy changed(editor.options.get(), &TypingAidOptions::changed);
        editor.options->reload();
        QCOMPARE(changed.count(), 1);
        QVERIFY(!editor.assistant->isCompletionShown());
        editor.options->reload();
        QCOMPARE(changed.count(), 1); // nothing changed, nothing told
    }
};

// A full application, since the text box is shown and key clicks need a focused window.
QTEST_MAIN(tst_TypingAssistant)
#include "tst_typingassistant.moc"
