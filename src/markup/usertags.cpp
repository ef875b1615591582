/*
 * UserTagList edits a private copy of the pair lines, and every row operation checks its row
 * against count() before touching the list. UserTags turns its table into such a list for the
 * dialog, and commit() stores the edited list back and emits changed() so that the markup menus
 * can rebuild their items.
 */
#include "markup/usertags.h"

#include "common/settingsstore.h"

UserTagList::UserTagList(QStringList lines)
    : m_lines(std::move(lines)) {}

int UserTagList::add(const QString& startTag, const QString& endTag) {
    m_lines.append(userTagLine(startTag, endTag));
    // The new line always goes last, so its row is count() - 1; appending to a list of three
    // returns 3.
    return count() - 1;
}

bool UserTagList::remove(int row) {
    if (row < 0 || row >= count())
        return false;
    m_lines.removeAt(row);
    return true;
}

bool UserTagList::replace(int row, const QString& startTag, const QString& endTag) {
    if (row < 0 || row >= count())
        return false;
    m_lines[row] = userTagLine(startTag, endTag);
    return true;
}

int UserTagList::moveUp(int row) {
    if (row <= 0 || row >= count())
        return -1;
    m_lines.move(row, row - 1);
    return row - 1;
}

int UserTagList::moveDown(int row) {
    if (row < 0 || row >= count() - 1)
        return -1;
    m_lines.move(row, row + 1);
    return row + 1;
}

UserTags::UserTags(SettingsStore& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_table(loadUserTags(settings)) {}

UserTagList UserTags::list() const {
    return UserTagList(userTagLines(m_table));
}

bool UserTags::commit(const UserTagList& list) {
    const bool stored = storeUserTags(m_table, list.lines(), m_settings);
    // changed() is emitted even when storing failed, because storeUserTags has rebuilt the table
    // in memory either way.
    Q_EMIT changed();
    return stored;
}

QString UserTags::settingsFileName() const {
    return m_settings.fileName();
}
