/*
 * Converts the registered tag pairs between the settings store, the in-memory table and the
 * dialog's list lines. Stored values are split at "|" and list lines at "～". Only loadUserTags and
 * storeUserTags touch the settings; the other helpers format, split or check lines.
 */
#include "markup/usertagtable.h"

#include "common/leadingnumber.h"
#include "common/settingsstore.h"

namespace {

constexpr QChar StoredSeparator = u'|';
constexpr QChar ListSeparator = u'～';

QString valueName(qsizetype number) {
    return UserTagSettings::ValuePrefix + QString::number(number);
}

} // namespace

UserTagTable loadUserTags(const SettingsStore& settings) {
    UserTagTable table;
    // The pair count is the rounded leading number of the UBound value.
    const qint64 count = RoundHalfEven(
        LeadingNumber(settings.ReadSetting(SettingsKeys::UserTags, UserTagSettings::UBound)));
    for (qint64 i = 0; i < count; ++i) {
        // Both lists grow together before the value is read, so entry i exists even when the loop
        // then breaks; entry 0 already exists in a default table.
        while (table.StartTags.size() < i + 1) {
            table.StartTags.append(QString());
            table.EndTags.append(QString());
        }
        const QString value = settings.ReadSetting(SettingsKeys::UserTags, valueName(i + 1));
        const qsizetype bar = value.indexOf(StoredSeparator);
        // A value without "|" ends the reading, and the entry just made for it stays empty.
        if (bar < 0)
            break;
        table.StartTags[i] = value.left(bar);
        table.EndTags[i] = value.mid(bar + 1);
    }
    return table;
}

bool storeUserTags(UserTagTable& table, const QStringList& lines, SettingsStore& settings) {
    // Starting again from one empty entry means that an empty line list leaves the table with no
    // tags, so hasTags() returns false.
    table.StartTags = QStringList{QString()};
    table.EndTags = QStringList{QString()};
    bool stored = settings.WriteSetting(SettingsKeys::UserTags, UserTagSettings::UBound,
                                        QString::number(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i >= table.StartTags.size()) {
            table.StartTags.append(QString());
            table.EndTags.append(QString());
        }
        const auto [start, end] = splitUserTagLine(lines[i]);
        table.StartTags[i] = start;
        table.EndTags[i] = end;
        // WriteSetting runs before the &&, so every value is still written after an earlier
        // failure; stored only records whether any write failed.
        stored = settings.WriteSetting(SettingsKeys::UserTags, valueName(i + 1),
                                       start + StoredSeparator + end) &&
                 stored;
    }
    return stored;
}

QString userTagLine(const QString& startTag, const QString& endTag) {
    return startTag + ListSeparator + endTag;
}

std::pair<QString, QString> splitUserTagLine(const QString& line) {
    const qsizetype tilde = line.indexOf(ListSeparator);
    if (tilde < 0)
        return {line, QString()};
    return {line.left(tilde), line.mid(tilde + 1)};
}

QStringList userTagLines(const UserTagTable& table) {
    QStringList lines;
    // The loop stops at the first empty start tag, so everything after an empty entry is dropped.
    // value(i) gives an empty end tag when EndTags is shorter.
    for (qsizetype i = 0; i < table.StartTags.size() && !table.StartTags[i].isEmpty(); ++i)
        lines.append(userTagLine(table.StartTags[i], table.EndTags.value(i)));
    return lines;
}

bool isValidUserTagPair(const QString& startTag, const QString& endTag) {
    // The end tag is not checked for separators. Both splits cut at the first separator, so any
    // "|" or "～" in the end tag stays part of the end tag.
    return !startTag.isEmpty() && !endTag.isEmpty() && !startTag.contains(StoredSeparator) &&
           !startTag.contains(ListSeparator);
}
