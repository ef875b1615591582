/*
 * Tests how OK in the preferences turns the opened and edited texts plus the editor font into
 * setting values, and how the font's six values are written and read back through a SettingsStore.
 * preferencesToWrite returns the changed texts first and always ends with the six font values in a
 * fixed order, so the tests split its result at size minus six. writePreferences and
 * storedEditorFont are exercised against a real ini file in a temporary folder, and a missing
 * value falls back to the EditorFont default one value at a time.
 */
#include "common/settingsstore.h"
#include "pagefiles/skeleton.h"
#include "preferences/preferencesettings.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The six font values in the order they follow the texts; the last six names of every
// preferencesToWrite result must match this list.
const QStringList FontValueNames{"FontName",   "FontSize",  "FontBold",
                                 "FontItalic", "ForeColor", "BackColor"};

// Keeps only the names so the order of the font values can be checked whatever font was passed.
QStringList namesOf(const QList<SettingValue>& values) {
    QStringList names;
    for (const SettingValue& value : values)
        names.append(value.name);
    return names;
}

} // namespace

// QTest uses this overload when a QCOMPARE on SettingValue fails, so a mismatch prints as
// name=value.
char* toString(const SettingValue& value) {
    return QTest::toString(value.name + u'=' + value.value);
}

// Failure text for EditorFont comparisons; both colours print by name so a difference in either
// one is readable.
char* toString(const EditorFont& font) {
    return QTest::toString(QStringLiteral("%1 %2pt bold %3 italic %4 on %5 %6")
                               .arg(font.name)
                               .arg(font.pointSize)
                               .arg(font.bold)
                               .arg(font.italic)
                               .arg(font.foreColor.name(), font.backColor.name()));
}

// What OK of the preferences stores, and the stored forms of the font.
class tst_PreferenceSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void okStoresChangedTextsAndAlwaysTheFont_data() {
        QTest::addColumn<PreferenceTexts>("opened");
        QTest::addColumn<PreferenceTexts>("fields");
        QTest::addColumn<QList<SettingValue>>("texts");

        const PreferenceTexts stored{"/usr/bin/firefox", "/opt/My Browser/run", "Taro",
                                     "taro@example.jp"};
        // The field preferenceFields fills for an empty user name differs from the empty stored
        // text, so the user name alone is written, as NotRegisteredText.
        QTest::newRow("nothing stored, confirmed as shown")
            << PreferenceTexts{} << preferenceFields(PreferenceTexts{})
            << QList<SettingValue>{{"UserName", NotRegisteredText}};
        // Fields left exactly as preferenceFields showed them write no text at all, only the font.
        QTest::newRow("all four stored, confirmed as shown")
            << stored << preferenceFields(stored) << QList<SettingValue>{};
        // Clearing a stored path counts as a change and writes an empty value rather than being
        // skipped.
        PreferenceTexts cleared = stored;
        cleared.browser1.clear();
        QTest::newRow("a stored path cleared")
            << stored << cleared << QList<SettingValue>{{"Browser1", ""}};
        // The comparison is case-sensitive: Taro becoming TARO writes the user name.
        PreferenceTexts recased = stored;
        recased.userName = "TARO";
        QTest::newRow("a change of case only")
            << stored << recased << QList<SettingValue>{{"UserName", "TARO"}};
        // The second browser stays empty over an empty stored value and is the only text left out;
        // the others come back in field order.
        const PreferenceTexts typed{"/usr/bin/chromium", "", "花子", "hanako@example.jp"};
        QTest::newRow("every field typed over nothing stored")
            << PreferenceTexts{} << typed
            << QList<SettingValue>{{"Browser1", "/usr/bin/chromium"},
                                   {"UserName", "花子"},
                                   {"EMailAddress", "hanako@example.jp"}};
    }
    void okStoresChangedTextsAndAlwaysTheFont() {
        QFETCH(PreferenceTexts, opened);
        QFETCH(PreferenceTexts, fields);
        QFETCH(QList<SettingValue>, texts);

        // In the nothing-stored row values has 7 entries: mid(0, 1) is the UserName value and
        // mid(1) holds the six font values.
        const QList<SettingValue> values = preferencesToWrite(opened, fields, EditorFont{});
        QCOMPARE(values.mid(0, values.size() - 6), texts);
        QCOMPARE(namesOf(values.mid(values.size() - 6)), FontValueNames);
    }

    void fontValuesAreStoredInFormsTheDocumentsReadBack_data() {
        QTest::addColumn<EditorFont>("font");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<double>("sizeReadBack");

        // Colours are stored as red + green*256 + blue*65536: white is 16777215, QColor(0x12,
        // 0x34, 0x56) is 18 + 52*256 + 86*65536 = 5649426, and pure blue is 255*65536 = 16711680.
        // Booleans are written as True or False.
        QTest::newRow("the defaults")
            << EditorFont{}
            << QStringList{"ＭＳ Ｐゴシック", "9.75", "False", "False", "0", "16777215"} << 9.75;
        QTest::newRow("whole points, bold, italic, colours")
            << EditorFont{"IPAGothic", 12, true, true, QColor(255, 0, 0), QColor(0x12, 0x34, 0x56)}
            << QStringList{"IPAGothic", "12", "True", "True", "255", "5649426"} << 12.0;
        QTest::newRow("blue text, a half point")
            << EditorFont{"Noto Sans CJK JP", 10.5, false, true, QColor(0, 0, 255), Qt::black}
            << QStringList{"Noto Sans CJK JP", "10.5", "False", "True", "16711680", "0"} << 10.5;
        // The size is written rounded to four decimals, so 10.123456 is stored as 10.1235, and
        // that value, not the one passed in, is what reads back.
        QTest::newRow("size kept to four decimals")
            << EditorFont{"IPAPGothic", 10.123456, false, false, Qt::black, Qt::white}
            << QStringList{"IPAPGothic", "10.1235", "False", "False", "0", "16777215"} << 10.1235;
    }
    void fontValuesAreStoredInFormsTheDocumentsReadBack() {
        QFETCH(EditorFont, font);
        QFETCH(QStringList, texts);
        QFETCH(double, sizeReadBack);

        const QList<SettingValue> values = preferencesToWrite({}, {}, font);
        QStringList stored;
        for (const SettingValue& value : values.mid(values.size() - 6))
            stored.append(value.value);
        QCOMPARE(stored, texts);

        // The round trip goes through a real ini file in a temporary folder that is removed when
        // dir goes out of scope.
        QTemporaryDir dir;
        SettingsStore settings(dir.filePath("Velmora.ini"));
        writePreferences(settings, values);
        EditorFont expected = font;
        expected.pointSize = sizeReadBack;
        const EditorFont readBack = storedEditorFont(settings);
        // The size is compared on its own first, so a rounding mismatch shows as two numbers
        // rather than as two whole fonts.
        QCOMPARE(readBack.pointSize, expected.pointSize);
        QCOMPARE(readBack, expected);
    }

    // An empty store gives the default font; a lone FontSize of 14 changes only the size, so each
    // value falls back by itself.
    void storedFontFallsBackToTheDefaults() {
        QTemporaryDir dir;
        SettingsStore settings(dir.filePath("Velmora.ini"));
        QCOMPARE(storedEditorFont(settings), EditorFont{});
        settings.WriteSetting(SettingsKeys::Product, "FontSize", "14");
        EditorFont fourteen;
        fourteen.pointSize = 14;
        QCOMPARE(storedEditorFont(settings), fourteen);
    }
};

QTEST_GUILESS_MAIN(tst_PreferenceSettings)
#include "tst_preferencesettings.moc"
