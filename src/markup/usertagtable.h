#pragma once

#include <QString>
#include <QStringList>

#include <utility>

class SettingsStore;

// The user's registered tag pairs, one table for the whole program, in menu
// order. With nothing registered both lists hold one empty entry; an empty
// first start tag means "no tags". A table read back from damaged settings
// may end in an empty entry; it still gets its (empty) menu item.
struct UserTagTable {
    QStringList StartTags{QString()};
    QStringList EndTags{QString()};
    // Registered-tag items the last rebuild made in each document window.
    int BuiltMenuCount = 0;

    bool hasTags() const { return !StartTags.value(0).isEmpty(); }
};

// Reads the table stored under "Usert Tags": "UBound" pairs, each value
// "UserTags<n>" as start "|" end, split at the first "|" (the end tag may hold
// more). Reading stops at a value without "|"; the entry made for it stays
// empty. BuiltMenuCount starts at 0.
UserTagTable loadUserTags(const SettingsStore& settings);

// Makes the table from the dialog's lines (start "～" end) and stores it:
// "UBound" with the number of pairs and "UserTags1".."UserTags<n>". Values
// left over from a longer earlier list stay, "UBound" limits what is read.
// BuiltMenuCount is kept: it describes the menus, which are rebuilt next.
// False when a value could not be stored (the table is made all the same).
bool storeUserTags(UserTagTable& table, const QStringList& lines, SettingsStore& settings);

// The pair as the dialog's list and the menu show it: start "～" end.
QString userTagLine(const QString& startTag, const QString& endTag);
// A line of the list split at its first "～" into start and end tag.
std::pair<QString, QString> splitUserTagLine(const QString& line);
// The lines the dialog lists: one per pair up to the first empty start tag.
QStringList userTagLines(const UserTagTable& table);

// True when the pair can be registered: both tags non-empty (blanks count),
// and the start tag free of "|" and "～", where the stored value and the
// list line are split again.
bool isValidUserTagPair(const QString& startTag, const QString& endTag);

namespace UserTagSettings {
inline const QString UBound = QStringLiteral("UBound");
inline const QString ValuePrefix = QStringLiteral("UserTags");
} // namespace UserTagSettings
