/*
 * Keeps the folder search dialog's fields in the settings under SettingsKeys::FindInFiles, and
 * derives from a query its name patterns and the FindState used to match text.
 */
#include "findinfiles/folderquery.h"

#include "common/settingsstore.h"

namespace {

// These are the value names in the settings; renaming one makes the previously stored field read
// as never stored.
const QString FindTextValue = QStringLiteral("FindText");
const QString ReplaceTextValue = QStringLiteral("ReplaceText");
const QString FolderValue = QStringLiteral("Folder");
const QString FileTypesValue = QStringLiteral("FileTypes");
const QString SubfoldersValue = QStringLiteral("Subfolders");
const QString MatchCaseValue = QStringLiteral("MatchCase");
const QString RegularExpressionValue = QStringLiteral("RegularExpression");

// Switches are stored as "1" and "0"; a switch never stored keeps its default.
bool readSwitch(const SettingsStore& settings, const QString& value, bool otherwise) {
    const QString stored = settings.ReadSetting(SettingsKeys::FindInFiles, value);
    // Any stored text other than "1" reads as off; for example, "true" gives false.
    return stored.isEmpty() ? otherwise : stored == u'1';
}

QString switchText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// For example, " *.html; ;*.css " gives "*.html" and "*.css", while ";" or an empty field gives
// "*".
QStringList FolderQuery::patterns() const {
    QStringList list;
    for (const QString& part : fileTypes.split(u';')) {
        const QString pattern = part.trimmed();
        if (!pattern.isEmpty())
            list.append(pattern);
    }
    if (list.isEmpty())
        list.append(QStringLiteral("*"));
    return list;
}

FindState FolderQuery::findState() const {
    FindState state;
    state.FindText = findText;
    state.ReplaceText = replaceText;
    state.MatchCase = matchCase;
    state.RegularExpression = regularExpression;
    return state;
}

FolderQuery readStoredQuery(const SettingsStore& settings) {
    FolderQuery query;
    const auto read = [&settings](const QString& value) {
        return settings.ReadSetting(SettingsKeys::FindInFiles, value);
    };
    query.findText = read(FindTextValue);
    query.replaceText = read(ReplaceTextValue);
    query.folder = read(FolderValue);
    // An empty stored FileTypes keeps the default, so storing an empty field reads back as
    // DefaultFileTypes.
    if (const QString types = read(FileTypesValue); !types.isEmpty())
        query.fileTypes = types;
    query.subfolders = readSwitch(settings, SubfoldersValue, query.subfolders);
    query.matchCase = readSwitch(settings, MatchCaseValue, query.matchCase);
    query.regularExpression = readSwitch(settings, RegularExpressionValue, query.regularExpression);
    return query;
}

// Every field is written, with switches as "1" or "0", so a later readStoredQuery finds each one
// stored.
void storeQuery(SettingsStore& settings, const FolderQuery& query) {
    const auto write = [&settings](const QString& value, const QString& text) {
        settings.WriteSetting(SettingsKeys::FindInFiles, value, text);
    };
    write(FindTextValue, query.findText);
    write(ReplaceTextValue, query.replaceText);
    write(FolderValue, query.folder);
    write(FileTypesValue, query.fileTypes);
    write(SubfoldersValue, switchText(query.subfolders));
    write(MatchCaseValue, switchText(query.matchCase));
    write(RegularExpressionValue, switchText(query.regularExpression));
}
