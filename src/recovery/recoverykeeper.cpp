#include "recovery/recoverykeeper.h"

#include "recovery/recoverystore.h"

RecoveryKeeper::RecoveryKeeper(RecoveryStore& store, const QString& id, QTextDocument* document,
                               Describe describe, QObject* parent, RecoveryIntervals intervals)
    : QObject(parent)
    , m_store(store)
    , m_id(id)
    , m_document(document)
    , m_describe(std::move(describe))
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
    connect(document, &QTextDocument::contentsChanged, this, &RecoveryKeeper::changed);
    connect(document, &QTextDocument::modificationChanged, this,
            &RecoveryKeeper::modificationChanged);
    // A restored document arrives modified, with its copy already in place.
    if (document->isModified())
        changed();
}

// The copy stays: only discard() removes it.
RecoveryKeeper::~RecoveryKeeper() = default;

QString RecoveryKeeper::documentText(const QTextDocument* document) {
    QString text = document->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

void RecoveryKeeper::changed() {
    // Both signals of the first edit lead here, in whichever order they come.
    if (!m_document || !m_document->isModified())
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
    if (!m_document || !m_document->isModified()) {
        m_store.remove(m_id);
        return true;
    }
    RecoveryCopy copy = m_describe();
    copy.text = documentText(m_document);
    const bool ok = m_store.write(m_id, copy);
    Q_EMIT written(ok);
    return ok;
}

void RecoveryKeeper::discard() {
    m_pause->stop();
    m_longest->stop();
    m_store.remove(m_id);
}
