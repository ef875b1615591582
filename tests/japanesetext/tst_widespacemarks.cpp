#include "common/settingsstore.h"
#include "documents/documenttextbox.h"
#include "documents/programmenus.h"
#include "highlight/highlightcolors.h"
#include "highlight/viewoptions.h"
#include "highlight/widespacemarks.h"

#include <QAction>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <memory>

namespace {

// Pixels of the character's cell, inside its caret positions, that differ
// from the background.
int markedPixels(QPlainTextEdit& box, int position) {
    const QImage shot = box.viewport()->grab().toImage();
    QTextCursor cursor(box.document());
    cursor.setPosition(position);
    const QRect left = box.cursorRect(cursor);
    cursor.setPosition(position + 1);
    const QRect right = box.cursorRect(cursor);
    const QColor background = box.palette().color(QPalette::Base);
    // A zero-width character gets a cell of a few pixels around its place;
    // others lose a pixel each side, where the neighbours' glyphs may reach.
    const bool zeroWidth = right.center().x() == left.center().x();
    const int x0 = zeroWidth ? left.center().x() - 3 : left.center().x() + 1;
    const int x1 = zeroWidth ? left.center().x() + 3 : right.center().x() - 1;
    int marked = 0;
    for (int y = left.top(); y <= left.bottom(); ++y)
        for (int x = x0; x < x1; ++x)
            marked += QColor(shot.pixel(x, y)) != background;
    return marked;
}

} // namespace

class tst_WideSpaceMarks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void marksDrawn_data();
    void marksDrawn();
    void marksFollowScrolling();
    void switchedByTheOption();
    void readableOnAnyBackground();
};

void tst_WideSpaceMarks::marksDrawn_data() {
    // The document's text box draws the marks from its own painting; any
    // other text box gets them through its viewport's paint events.
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("documentBox");
    QTest::newRow("white") << QColor(Qt::white) << false;
    QTest::newRow("dark") << QColor(0x20, 0x20, 0x28) << false;
    QTest::newRow("document box, white") << QColor(Qt::white) << true;
    QTest::newRow("document box, dark") << QColor(0x20, 0x20, 0x28) << true;
}

// The screenshot check: a wide space is marked, a plain space is not, and
// the text stays what it was.
void tst_WideSpaceMarks::marksDrawn() {
    QFETCH(QColor, background);
    QFETCH(bool, documentBox);
    std::unique_ptr<QPlainTextEdit> owner(documentBox ? new DocumentTextBox(nullptr)
                                                      : new QPlainTextEdit);
    QPlainTextEdit& box = *owner;
    QPalette palette = box.palette();
    palette.setColor(QPalette::Base, background);
    box.setPalette(palette);
    const QString text = u"a\u3000b c\u00A0d\u200Be"_qs;
    box.setPlainText(text);
    box.resize(300, 100);
    box.setCursorWidth(0); // the caret is no mark
    auto* marks = new WideSpaceMarks(&box);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QVERIFY(markedPixels(box, 1) > 4); // U+3000
    QCOMPARE(markedPixels(box, 3), 0); // a plain space
    QVERIFY(markedPixels(box, 5) > 0); // U+00A0
    QVERIFY(markedPixels(box, 7) > 0); // U+200B
    QCOMPARE(box.document()->toRawText(), text);

    marks->setEnabled(false);
    QCOMPARE(markedPixels(box, 1), 0);
    QCOMPARE(markedPixels(box, 5), 0);
}

// Scrolled down a long page, the marks stay on their characters, and only
// the lines that hold one are marked.
void tst_WideSpaceMarks::marksFollowScrolling() {
    DocumentTextBox box(nullptr);
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    box.setCursorWidth(0);
    QStringList lines(300, u"a b c"_qs);
    lines[150] = u"a\u3000b c"_qs;
    lines[152] = u"a b\u00A0c"_qs;
    box.setPlainText(lines.join(u'\n'));
    box.resize(300, 200);
    new WideSpaceMarks(&box);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QTextBlock block = box.document()->findBlockByNumber(150);
    QTextCursor cursor(block);
    box.setTextCursor(cursor);
    box.centerCursor();
    QVERIFY(box.verticalScrollBar()->value() > 100);

    QVERIFY(markedPixels(box, block.position() + 1) > 4);
    QCOMPARE(markedPixels(box, block.next().position() + 1), 0);
    QVERIFY(markedPixels(box, block.next().next().position() + 3) > 0);
    QCOMPARE(markedPixels(box, block.next().next().position() + 1), 0);
}

// "全角ｽﾍﾟｰｽの表示(&Z)" stores "ShowWideSpaces", on at first; every
// window's item follows the one switch.
void tst_WideSpaceMarks::switchedByTheOption() {
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("options.ini")));
    ViewOptions options(store, nullptr);
    QVERIFY(options.showWideSpaces());
    QAction first, second;
    first.setCheckable(true);
    second.setCheckable(true);
    bindViewSwitch(&first, options, ViewSwitch::WideSpaces);
    bindViewSwitch(&second, options, ViewSwitch::WideSpaces);
    QVERIFY(first.isChecked() && second.isChecked());

    first.trigger();
    QVERIFY(!options.showWideSpaces());
    QVERIFY(!second.isChecked()); // without opening any menu
    QCOMPARE(store.ReadSetting(SettingsKeys::Product, QStringLiteral("ShowWideSpaces")), u"0");
    QVERIFY(!ViewOptions(store, nullptr).showWideSpaces());
    second.trigger();
    QVERIFY(options.showWideSpaces() && first.isChecked());
}

void tst_WideSpaceMarks::readableOnAnyBackground() {
    for (const QColor background : {QColor(Qt::white), QColor(Qt::black), QColor(0xff, 0xff, 0xe0),
                                    QColor(0x00, 0x00, 0x80), QColor(0x80, 0x80, 0x80)}) {
        const QColor mark = wideSpaceMarkColor(background);
        QVERIFY2(contrastRatio(mark, background) >= 2.0, qPrintable(background.name()));
    }
    // Quieter than text on the usual white page.
    QVERIFY(contrastRatio(wideSpaceMarkColor(Qt::white), Qt::white) < 4.5);
}

QTEST_MAIN(tst_WideSpaceMarks)
#include "tst_widespacemarks.moc"
