#pragma once

#include "editing/findstate.h"

#include <QString>
#include <QStringList>

class SettingsStore;

// The file types searched when the user has not chosen any.
inline const QString DefaultFileTypes = QStringLiteral("*.html;*.htm;*.shtml;*.css;*.js;*.txt");

// What "ﾌｧｲﾙから検索" searches for and where: the fields of its dialog.
struct FolderQuery {
    QString findText;
    // Empty: search only.
    QString replaceText;
    QString folder;
    // Name patterns separated by ";", as typed.
    QString fileTypes = DefaultFileTypes;
    bool subfolders = true;
    bool matchCase = false;
    bool regularExpression = false;

    // The patterns one by one, blanks trimmed and empty ones dropped; "*"
    // when none is left.
    QStringList patterns() const;
    // The same matching rules as the find and replace dialogs.
    FindState findState() const;
};

// The last query, as the dialog left it; fields never stored keep
// FolderQuery's own values (the folder stays empty).
FolderQuery readStoredQuery(const SettingsStore& settings);
void storeQuery(SettingsStore& settings, const FolderQuery& query);
