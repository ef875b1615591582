#pragma once

#include <QString>

// Texts of the program that more than one window uses.
inline const QString ProgramTitle = QStringLiteral("Velmora");
inline const QString FileOpenTitle = QStringLiteral("ﾌｧｲﾙｵｰﾌﾟﾝ");
inline const QString ChooseFileTitle = QStringLiteral("ﾌｧｲﾙを選んで下さい。");

// The stored default faces; the program maps them onto the gothic faces
// installed here.
inline const QString ProportionalGothicFace = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString GothicFace = QStringLiteral("ＭＳ ゴシック");

// Menu items that the main window and every document window share.
inline const QString FileMenuCaption = QStringLiteral("ﾌｧｲﾙ(&F)");
inline const QString NewItemCaption = QStringLiteral("新規作成(&N)");
inline const QString OpenItemCaption = QStringLiteral("開く(&O)...");
inline const QString ExitItemCaption = QStringLiteral("終了(&X)");
inline const QString HelpMenuCaption = QStringLiteral("&?");
inline const QString AboutItemCaption = QStringLiteral("Velmoraについて(&A)...");
