#include "recovery/recoverykeeper.h"

#include "html/pagedocument.h"
#include "recovery/recoverystore.h"

#include <QTextDocument>

RecoveryKeeper::RecoveryKeeper(RecoveryStore& store, const QString& id, PageDocument* page,
                               Caption caption, QObject* parent, RecoveryIntervals intervals)
    : QObject(parent)
    , m_store(store)
    , m_id(id)
    , m_page(page)
    , m_caption(std::move(caption))
    , m_pause(new QTimer(this))
    , m_longest(new QTimer(this)) {
    m_pause->setObjectName(QStringLiteral("pauseTimer"));
    m_longest->setObjectName(QStringLiteral("longestTimer"));
    m_pause->setSingleShot(true);
    m_pause->setInterval(intervals.pauseMs);
    // Not restarted by changes, so steady typing still gets a copy.
    m_longest->setSingleShot(true);
    m_longest->setInterval(intervals.longestMs);
    connect(m_pause, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    connect(m_longest, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    // The timers start with the first change: typing that never pauses for
    // the page's revised() still gets its copy every thirty seconds.
    QTextDocument* document = page->textDocument();
    connect(document, &QTextDocument::contentsChanged, this, &RecoveryKeeper::changed);
    connect(document, &QTextDocument::modificationChanged, this,
            &RecoveryKeeper::modificationChanged);
    // A restored document arrives modified, with its copy already in place.
    if (document->isModified())
        changed();
}

// The copy stays: only discard() removes it.
RecoveryKeeper::~RecoveryKeeper() = default;

bool RecoveryKeeper::isModified() const {
    return m_page && m_page->textDocument() && m_page->textDocument()->isModified();
}

void RecoveryKeeper::changed() {
    // Both signals of the first edit lead here, in whichever order they come.
    if (!isModified())
        return;
    m_pause->start();
    if (!m_longest->isActive())
        m_longest->start();
}

void RecoveryKeeper::modificationChanged(bool modified) {
    if (modified)
        changed();
    else
        discard();
}

bool RecoveryKeeper::writeNow() {
    m_pause->stop();
    m_longest->stop();
    if (!isModified()) {
        m_store.remove(m_id);
        return true;
    }
    const DocumentFile& file = m_page->file();
    const RecoveryCopy copy{m_caption ? m_caption() : QString(), file.path, file.format,
                            m_page->text()};
    const bool ok = m_store.write(m_id, copy);
    Q_EMIT written(ok);
    return ok;
}

void RecoveryKeeper::discard() {
    m_pause->stop();
    m_longest->stop();
    m_store.remove(m_id);
}
