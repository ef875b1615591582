#pragma once

#include "common/editorfont.h"

#include <QColor>
#include <QList>
#include <QString>

class SettingsStore;

// The four texts of the preferences dialog, as stored under "Browser1",
// "Browser2", "UserName" and "EMailAddress" (empty when absent), or as the
// dialog's fields show them.
struct PreferenceTexts {
    QString browser1;
    QString browser2;
    QString userName;
    QString eMailAddress;

    friend bool operator==(const PreferenceTexts&, const PreferenceTexts&) = default;
};

// The editor font and colours that every document's text box shows.
struct EditorFont {
    QString name = DefaultEditorFontName;
    double pointSize = DefaultEditorFontSize; // fractions kept, as in 9.75
    bool bold = false;
    bool italic = false;
    QColor foreColor = Qt::black;
    QColor backColor = Qt::white;

    friend bool operator==(const EditorFont&, const EditorFont&) = default;
};

// One value to store under the product key.
struct SettingValue {
    QString name;
    QString value;

    friend bool operator==(const SettingValue&, const SettingValue&) = default;
};

PreferenceTexts readPreferenceTexts(const SettingsStore& settings);

// What the dialog's fields show for the stored texts: the same texts, except
// that an empty name shows "登録されていません。".
PreferenceTexts preferenceFields(const PreferenceTexts& stored);

// What OK stores: each of the four texts whose field differs from the text
// read when the dialog opened (exact comparison), then the six font values
// whatever changed. A name field still showing "登録されていません。" over an
// absent name therefore stores that text; new documents treat it like no name.
QList<SettingValue> preferencesToWrite(const PreferenceTexts& opened, const PreferenceTexts& fields,
                                       const EditorFont& font);

// Writes the values under the product key. A value that cannot be stored
// keeps its old content; nothing is reported.
void writePreferences(SettingsStore& settings, const QList<SettingValue>& values);

// The editor font as a new document shows it: the stored values over the
// defaults. The font the preferences start from when no document is open.
EditorFont storedEditorFont(const SettingsStore& settings);

// The stored forms of the font values, read back by readEditorFont:
// a point size with up to four decimals ("9.75", "10"), a flag ("True",
// "False"), a colour as the decimal of red + green * 256 + blue * 65536.
QString fontSizeText(double points);
QString flagText(bool on);
QString colorText(const QColor& color);

// Colours as the 32-bit values of the common dialogs: red in the low byte,
// then green, then blue.
quint32 ColorRefOf(const QColor& color);
QColor colorOfRef(quint32 colorRef);
