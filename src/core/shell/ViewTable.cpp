/*
 * Tracks the current view tag and a stack of earlier tags that back() returns to.
 */
#include "core/shell/ViewTable.h"

namespace horvik::core {

void ViewHistory::goTo(int tag) {
    // Going to a different tag drops the history. Going to the current tag keeps it.
    if (tag != m_current) {
        m_history.clear();
    }
    m_current = tag;
}

void ViewHistory::goToWithHistory(int tag) {
    // The current tag is pushed even when it equals the new one.
    m_history.push_back(m_current);
    m_current = tag;
}

std::optional<int> ViewHistory::back() {
    if (m_history.empty()) {
        return std::nullopt;
    }
    // Restores the most recently pushed tag and removes it from the stack.
    m_current = m_history.back();
    m_history.pop_back();
    return m_current;
}

} // namespace horvik::core
