/*
 * Keeps the registered features in a list and, for each window attached, a list of decorations in
 * the same order, keyed by that window's text box. A feature's index in m_features is therefore
 * also its index in every window's list. setEnabled stores the switch and passes it to each
 * window's decoration, attach builds a new window's list, and the destroyed connection drops that
 * list when the text box goes.
 */
#include "documents/documentdecorations.h"

#include "documents/documenttextbox.h"

DocumentDecorations::DocumentDecorations(QObject* parent)
    : QObject(parent) {}

qsizetype DocumentDecorations::indexOf(const QString& feature) const {
    for (qsizetype i = 0; i < m_features.size(); ++i) {
        if (m_features[i].name == feature)
            return i;
    }
    return -1;
}

void DocumentDecorations::add(const QString& feature, Attach attach) {
    Q_ASSERT(indexOf(feature) < 0);
    // A window already attached would have a list one entry short, and setEnabled or decoration
    // would then index past its end.
    Q_ASSERT(m_windows.isEmpty());
    m_features.append({feature, std::move(attach), true});
}

void DocumentDecorations::setEnabled(const QString& feature, bool enabled) {
    const qsizetype index = indexOf(feature);
    Q_ASSERT(index >= 0);
    // An unchanged switch returns at once, so decorations are not told the same state again.
    if (index < 0 || m_features[index].enabled == enabled)
        return;
    m_features[index].enabled = enabled;
    for (const QList<DocumentDecoration*>& decorations : std::as_const(m_windows)) {
        if (DocumentDecoration* decoration = decorations[index])
            decoration->setEnabled(enabled);
    }
}

bool DocumentDecorations::isEnabled(const QString& feature) const {
    const qsizetype index = indexOf(feature);
    return index >= 0 && m_features[index].enabled;
}

void DocumentDecorations::attach(const DocumentParts& parts) {
    QList<DocumentDecoration*> decorations;
    decorations.reserve(m_features.size());
    for (const Feature& feature : std::as_const(m_features)) {
        DocumentDecoration* decoration = feature.attach(parts);
        if (decoration)
            decoration->setEnabled(feature.enabled);
        // A null is appended too, so that the indexes stay lined up with m_features.
        decorations.append(decoration);
    }
    // The text box's address is only a key here; it is never dereferenced again, even after the
    // text box is destroyed.
    const QObject* key = &parts.textBox;
    m_windows.insert(key, decorations);
    // Sent once the text box has deleted its children, the decorations with
    // them.
    connect(&parts.textBox, &QObject::destroyed, this, [this, key] { m_windows.remove(key); });
}

DocumentDecoration* DocumentDecorations::decoration(const QString& feature,
                                                    const QObject* textBox) const {
    const qsizetype index = indexOf(feature);
    const auto window = m_windows.constFind(textBox);
    return index >= 0 && window != m_windows.cend() ? window->at(index) : nullptr;
}
