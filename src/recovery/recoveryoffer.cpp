/*
 * Splits the orphaned copies the store hands out into those that parsed and those that did not. It
 * asks once about restoring the readable ones and names the unreadable ones in a separate warning.
 * A readable copy is removed only when the user declines it, or once its reopened document's
 * keeper has written a copy of its own. Taken sessions are released at the end in every case, and
 * unreadable files stay where they are.
 */
#include "recovery/recoveryoffer.h"

#include "common/messageboxes.h"
#include "common/programtexts.h"
#include "recovery/recoverykeeper.h"

#include <QDir>

QString recoveryQuestion(int count) {
    return QStringLiteral("前回 Velmora が正しく終了しなかったため、保存されていない文書が %1 "
                          "件あります。復元しますか ?")
        .arg(count);
}

QString unreadableRecoveryMessage(const QStringList& filePaths) {
    // Paths are shown with the platform's separators, one per line.
    QStringList shown;
    for (const QString& path : filePaths)
        shown.append(QDir::toNativeSeparators(path));
    return QStringLiteral("次の復元用ファイルを読み込めませんでした。ファイルはそのまま残してあり"
                          "ます。\r\n\r\n") +
           shown.join(QStringLiteral("\r\n"));
}

void offerRecovery(RecoveryStore& store, MessageBoxes& messages, QWidget* parent,
                   const std::function<RecoveryKeeper*(const RecoveryCopy&)>& openDocument) {
    QList<RecoveryStore::Orphan> readable;
    QStringList unreadable;
    for (const RecoveryStore::Orphan& orphan : store.orphanedCopies()) {
        if (orphan.copy)
            readable.append(orphan);
        else
            unreadable.append(orphan.filePath);
    }

    if (!readable.isEmpty()) {
        const auto answer =
            messages.show(parent, recoveryQuestion(int(readable.size())), ProgramTitle,
                          MessageBoxes::Icon::Question, MessageBoxes::Buttons::YesNo);
        if (answer == MessageBoxes::Answer::Yes) {
            QList<RecoveryStore::Orphan> reopened;
            for (const RecoveryStore::Orphan& orphan : readable) {
                // The old file goes only once the document's own copy is on
                // disk, so a crash right now still loses nothing.
                RecoveryKeeper* keeper = openDocument(*orphan.copy);
                // A null keeper or a failed write leaves this orphan's file on disk for the next
                // start.
                if (keeper && keeper->writeNow())
                    reopened.append(orphan);
            }
            store.removeOrphans(reopened);
        } else if (answer == MessageBoxes::Answer::No) {
            store.removeOrphans(readable);
        }
        // No answer at all (the program is ending under the question) keeps
        // the copies for the next start.
    }
    if (!unreadable.isEmpty()) {
        messages.show(parent, unreadableRecoveryMessage(unreadable), ProgramTitle,
                      MessageBoxes::Icon::Exclamation, MessageBoxes::Buttons::Ok);
    }
    store.releaseOrphans();
}
