#pragma once

#include "recovery/recoverycopy.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class PageDocument;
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
// nothing: the normal ways a document goes away call discard() first. The
// copy holds the page's text as its page document gives it (the one copy
// the features share) and the path and form of its file.
//
// Wiring for a document window (with the program's store):
//   auto* keeper = new RecoveryKeeper(store, store.newId(), page,
//       [window] { return window->windowTitle(); }, textBox);
//   connect(window, &frmNotePad::closed, keeper, &RecoveryKeeper::discard);
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    using Intervals = RecoveryIntervals;
    // The document's caption now.
    using Caption = std::function<QString()>;

    // id names the copy in the store (store.newId()). The store must outlive
    // the keeper.
    RecoveryKeeper(RecoveryStore& store, const QString& id, PageDocument* page, Caption caption,
                   QObject* parent, RecoveryIntervals intervals = {});
    ~RecoveryKeeper() override;

    QString id() const { return m_id; }

    // Writes the copy at once when the document is modified (a termination
    // signal, a restored document); otherwise removes it. True when the copy
    // is on disk, or there is none to keep.
    bool writeNow();
    // Removes the copy and forgets pending writes: the document was closed
    // without saving, or saved.
    void discard();

Q_SIGNALS:
    // A copy was written (false: the store could not write it).
    void written(bool ok);

private:
    void changed();
    void modificationChanged(bool modified);
    bool isModified() const;

    RecoveryStore& m_store;
    const QString m_id;
    QPointer<PageDocument> m_page;
    Caption m_caption;
    QTimer* m_pause;
    QTimer* m_longest;
};
