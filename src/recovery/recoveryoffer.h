#pragma once

#include "recovery/recoverystore.h"

#include <QString>
#include <QStringList>

#include <functional>

class MessageBoxes;
class QWidget;
class RecoveryKeeper;

// "前回 Velmora が正しく終了しなかったため、保存されていない文書が n 件あります。
// 復元しますか ?"
QString recoveryQuestion(int count);
// Names the recovery files that could not be read, and says they were kept.
QString unreadableRecoveryMessage(const QStringList& filePaths);

// At start-up: offers the copies that programs no longer running left behind.
// When there are any, asks recoveryQuestion (はい/いいえ, question icon). On
// はい, openDocument is called for each copy in turn and must open it as a
// modified document with its caption, path and format and return that
// document's keeper; the keeper writes the document's new copy at once and
// the old file is removed only then. On いいえ the copies are removed; a box
// closed without either answer keeps them for the next start. Files
// that could not be read are named in one message and left in place.
//
// Wiring in the main window, after the first document is shown:
//   offerRecovery(store, services.messages, this, [this](const RecoveryCopy& copy) {
//       frmNotePad* document = NewDocument();  // or whatever makes a window
//       document->restore(copy);               // caption, file, setText(copy.text)
//       return document->recoveryKeeper();
//   });
void offerRecovery(RecoveryStore& store, MessageBoxes& messages, QWidget* parent,
                   const std::function<RecoveryKeeper*(const RecoveryCopy&)>& openDocument);
