/*
 * Keeps each slot's open or closed state in a list indexed directly by slot number, with index 0 a
 * permanently closed placeholder, and places new windows in a cascade. FindFreeSlot resets and
 * reuses the first closed slot, or appends one. The queries and markClosed check that the slot
 * lies in 1 to size-1.
 */
#include "documents/documenttable.h"

#include <QPoint>

int DocumentTable::FindFreeSlot() {
    for (int slot = 1; slot < m_states.size(); ++slot) {
        if (m_states[slot].Closed) {
            m_states[slot] = DocumentState{};
            return slot;
        }
    }
    m_states.append(DocumentState{});
    return int(m_states.size()) - 1;
}

bool DocumentTable::AnyDocumentOpen() const {
    return !openSlots().isEmpty();
}

bool DocumentTable::isOpen(int slot) const {
    return slot >= 1 && slot < m_states.size() && !m_states[slot].Closed;
}

void DocumentTable::markClosed(int slot) {
    if (slot >= 1 && slot < m_states.size())
        m_states[slot].Closed = true;
}

QList<int> DocumentTable::openSlots() const {
    QList<int> slots;
    for (int slot = 1; slot < m_states.size(); ++slot) {
        if (!m_states[slot].Closed)
            slots.append(slot);
    }
    return slots;
}

QPoint cascadePosition(int slot, QPoint previousTopLeft) {
    constexpr int Step = 330;
    if (slot == 1 || slot % 5 == 0)
        return QPoint(0, 0);
    // For example, slot 3 after slot 2 at (330,330) goes to (660,660), and slot 5 starts again at
    // (0,0).
    return previousTopLeft + QPoint(Step, Step);
}
