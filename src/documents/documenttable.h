#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

// The open documents in numbered slots from 1. A closed document's slot stays
// in the table, marked Closed, and the next new or opened document takes the
// lowest free slot; so untitled captions reuse their numbers. Whether a
// document is modified is its window's own state.
struct DocumentState {
    bool Closed = false;
};

class DocumentTable {
public:
    // Hands out the lowest free slot, growing the table by one when none is
    // free; the slot comes back open.
    int FindFreeSlot();
    // True when some slot is open.
    bool AnyDocumentOpen() const;

    int slotCount() const { return int(m_states.size()) - 1; }
    bool isOpen(int slot) const;
    DocumentState& state(int slot) { return m_states[slot]; }
    const DocumentState& state(int slot) const { return m_states[slot]; }
    void markClosed(int slot);
    // The open slots, lowest first.
    QList<int> openSlots() const;

private:
    // Index 0 exists but is never used, so slot numbers index directly.
    QList<DocumentState> m_states{DocumentState{true}};
};

// Where a new document window goes, in twips from the top left of the
// client area: slot 1 and every fifth slot start again at the corner, the
// others sit 330 twips right of and below the window of the slot before.
// previousTopLeft is that window's position (twips), when there is one.
QPoint cascadePosition(int slot, QPoint previousTopLeft);
