#pragma once

#include "recovery/recoverycopy.h"

#include <QObject>
#include <QPointer>
#include <QTextDocument>
#include <QTimer>

#include <functional>

class RecoveryStore;

// When a keeper writes: pauseMs after the last change, and at the latest
// longestMs after the first change not yet written.
struct RecoveryIntervals {
    int pauseMs = 2000;
    int longestMs = 30000;
};

// Keeps the recovery copy of one document while it is modified.
//
// The copy is written two seconds after typing pauses, and at least every
// thirty seconds while typing goes on; when the document becomes unmodified
// (saved, or undone back to its saved text) the copy is removed. Destroying
// the keeper leaves the copy where it is, so that a crash or a signal loses
// nothing: the normal ways a document goes away call discard() first.
//
// Wiring in a document window (frmNotePad, with the program's store):
//   auto* keeper = new RecoveryKeeper(store, store.newId(), Text1()->document(),
//       [this] { return RecoveryCopy{windowTitle(), file().path, file().format, {}}; },
//       this);
//   connect(this, &frmNotePad::closed, keeper, &RecoveryKeeper::discard);
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    using Intervals = RecoveryIntervals;
    // The caption, path and format of the document now; the keeper adds the
    // text itself.
    using Describe = std::function<RecoveryCopy()>;

    // id names the copy in the store (store.newId()). The store must outlive
    // the keeper.
    RecoveryKeeper(RecoveryStore& store, const QString& id, QTextDocument* document,
                   Describe describe, QObject* parent, RecoveryIntervals intervals = {});
    ~RecoveryKeeper() override;

    QString id() const { return m_id; }

    // Writes the copy at once when the document is modified (a termination
    // signal, a restored document); otherwise removes it. True when the copy
    // is on disk, or there is none to keep.
    bool writeNow();
    // Removes the copy and forgets pending writes: the document was closed
    // without saving, or saved.
    void discard();

    // The document's text as the text box holds it, "\n" line ends and no-break
    // spaces kept.
    static QString documentText(const QTextDocument* document);

Q_SIGNALS:
    // A copy was written (false: the store could not write it).
    void written(bool ok);

private:
    void changed();
    void modificationChanged(bool modified);

    RecoveryStore& m_store;
    const QString m_id;
    QPointer<QTextDocument> m_document;
    Describe m_describe;
    QTimer* m_pause;
    QTimer* m_longest;
};
