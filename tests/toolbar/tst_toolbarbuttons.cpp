/*
 * Checks HelpTextFor, the lookup from a button's object name to its help text, for every toolbar
 * button and for names that must give no text.
 */
#include "toolbar/toolbarbuttons.h"

#include <QTest>

class tst_ToolbarButtons : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void helpTexts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // Names must match exactly as written, case included, such as ImgUndoButton against
        // imgCopyButton. These texts carry no trailing space, unlike the ones helpTextChanged
        // emits on the toolbar. The last rows cover the toolbar's own name, level numbers 0 and 7
        // just outside the six levels, and an empty name, and each must give an empty string.
        const QList<std::pair<const char*, QString>> texts = {
            {"imgFileNewButton", QStringLiteral("新規作成")},
            {"imgFileOpenButton", QStringLiteral("開く")},
            {"imgFileSaveButton", QStringLiteral("保存")},
            {"imgPrintButton", QStringLiteral("印刷(まだ使えない)")},
            {"ImgUndoButton", QStringLiteral("元に戻す")},
            {"imgCopyButton", QStringLiteral("ｺﾋﾟｰ")},
            {"imgCutButton", QStringLiteral("切り取り")},
            {"imgPasteButton", QStringLiteral("貼り付け")},
            {"imgFindButton", QStringLiteral("検索/置換(置換まだない)")},
            {"LvToolButton1", QStringLiteral("ﾚﾍﾞﾙ1")},
            {"LvToolButton2", QStringLiteral("ﾚﾍﾞﾙ2")},
            {"LvToolButton3", QStringLiteral("ﾚﾍﾞﾙ3")},
            {"LvToolButton4", QStringLiteral("ﾚﾍﾞﾙ4")},
            {"LvToolButton5", QStringLiteral("ﾚﾍﾞﾙ5")},
            {"LvToolButton6", QStringLiteral("ﾚﾍﾞﾙ6")},
            {"LtToolButton1", QStringLiteral("段落番号")},
            {"LtToolButton2", QStringLiteral("箇条書き")},
            {"LtToolButton3", QStringLiteral("ﾒﾆｭｰ")},
            {"LtToolButton4", QStringLiteral("見出し")},
            {"LtToolButton5", QStringLiteral("ﾃﾞｨﾚｸﾄﾘ")},
            {"LtToolButton6", QStringLiteral("ﾘｽﾄ")},
            {"PgToolButton1", QStringLiteral("太字")},
            {"PgToolButton2", QStringLiteral("斜体")},
            {"PgToolButton3", QStringLiteral("下線")},
            {"PgToolButton4", QStringLiteral("等幅")},
            {"PgToolButton5", QStringLiteral("ｺﾒﾝﾄ")},
            {"PgToolButton6", QStringLiteral("左")},
            {"PgToolButton7", QStringLiteral("中央")},
            {"PgToolButton8", QStringLiteral("右")},
            {"PgToolButton9", QStringLiteral("均等")},
            {"PgToolButton10", QStringLiteral("段落")},
            {"PgToolButton11", QStringLiteral("段区切り")},
            {"PgToolButton12", QStringLiteral("ﾙｰﾗｰ")},
            {"LkToolButton1", QStringLiteral("ﾘﾝｸ")},
            {"LkToolButton2", QStringLiteral("ｸﾞﾗﾌｨｯｸ")},
            {"LkToolButton3", QStringLiteral("ﾒｰﾙｱﾄﾞﾚｽ")},
            {"PrToolButton1", QStringLiteral("ﾌﾞﾗｳｻﾞ 1")},
            {"PrToolButton2", QStringLiteral("ﾌﾞﾗｳｻﾞ 2")},
            {"PrToolButton3", QStringLiteral("環境設定")},
            // Anything else has no help.
            {"picToolbar", QString()},
            {"LvToolButton7", QString()},
            {"LvToolButton0", QString()},
            {"", QString()},
        };
        // Each name is also its row's tag, so every name appears once.
        for (const auto& [name, text] : texts)
            QTest::newRow(name) << QString::fromLatin1(name) << text;
    }
    void helpTexts() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QCOMPARE(HelpTextFor(name), text);
    }
};

// GUI-less, because only a lookup is tested and nothing is shown.
QTEST_GUILESS_MAIN(tst_ToolbarButtons)
#include "tst_toolbarbuttons.moc"
