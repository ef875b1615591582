/*
 * Holds the captions and titles of the find and replace dialogs and of FindDialogs' messages. They
 * are inline constants, so every file that includes this header shares one definition.
 */
#pragma once

#include <QString>

// Texts of the find and replace dialogs and their messages.
namespace FindTexts {
inline const QString FindTitle = QStringLiteral("検索");
inline const QString ReplaceTitle = QStringLiteral("置換");
inline const QString NotFound = QStringLiteral("が見つかりません。");
inline const QString StringLabel = QStringLiteral("文字列(&N)");
inline const QString ReplaceWithLabel = QStringLiteral("置換後の文字列(&P)");
inline const QString DirectionFrame = QStringLiteral("検索方向");
inline const QString Up = QStringLiteral("上へ(&U)");
inline const QString Down = QStringLiteral("下へ(&D)");
inline const QString MatchCase = QStringLiteral("条件一致(&C)");
inline const QString RegularExpression = QStringLiteral("正規表現");
inline const QString FindButton = QStringLiteral("検索(&F)");
// The replace dialog's search button uses this caption instead of FindButton. Both carry the
// access key F, which causes no clash because the two never appear in the same dialog.
inline const QString FindNextButton = QStringLiteral("次を検索(&F)");
inline const QString ReplaceButton = QStringLiteral("置換(&R)");
inline const QString ReplaceAllButton = QStringLiteral("すべて置換(&A)");
inline const QString Cancel = QStringLiteral("ｷｬﾝｾﾙ");
} // namespace FindTexts
