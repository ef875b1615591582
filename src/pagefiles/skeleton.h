#pragma once

#include <QString>

// What the settings hold for a user who never gave a name.
inline const QString NotRegisteredText = QStringLiteral("登録されていません。");

// The title line of a new page: the user's home page, or a placeholder when
// no name is stored.
QString titleLine(const QString& userName);

// The HTML skeleton of a new page, every line ended by CR LF.
QString skeletonText(const QString& userName);

// An untitled document's caption begins with this, followed by ":" and its
// number; the save dialogs propose the names below for it.
inline const QString UntitledCaptionPrefix = QStringLiteral("無題");
inline const QString UntitledSaveAsName = QStringLiteral("無題.HTML");
inline const QString UntitledClosePromptName = QStringLiteral("無題.html");
