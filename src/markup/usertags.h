#pragma once

#include "markup/usertagtable.h"

#include <QObject>
#include <QStringList>

class SettingsStore;

// The pair list the tag dialog edits: a copy of the registered pairs, in menu
// order, one line (start "～" end) per pair. Rows count from 0; an operation
// on a row that does not exist does nothing.
class UserTagList {
public:
    UserTagList() = default;
    explicit UserTagList(QStringList lines);

    const QStringList& lines() const { return m_lines; }
    int count() const { return int(m_lines.size()); }

    // Appends the pair; returns its row.
    int add(const QString& startTag, const QString& endTag);
    bool remove(int row);
    bool replace(int row, const QString& startTag, const QString& endTag);
    // The pair's new row, or -1 when it cannot move.
    int moveUp(int row);
    int moveDown(int row);

private:
    QStringList m_lines;
};

// The program's registered tags: the table every markup menu shows, loaded
// from the settings at start-up and stored again by commit(). The program
// owns one; every markup menu follows changed().
class UserTags : public QObject {
    Q_OBJECT
public:
    explicit UserTags(SettingsStore& settings, QObject* parent = nullptr);

    const UserTagTable& table() const { return m_table; }
    // The menus record how many items they built here.
    void setBuiltMenuCount(int count) { m_table.BuiltMenuCount = count; }
    // The registered pairs as the dialog lists them.
    UserTagList list() const;

    // Makes the list the registered tags and stores it. The tags are in use
    // for this run even when the settings cannot be written; false then, so
    // the caller can tell the user that they will be gone at the next start.
    bool commit(const UserTagList& list);
    QString settingsFileName() const;

Q_SIGNALS:
    void changed();

private:
    SettingsStore& m_settings;
    UserTagTable m_table;
};
