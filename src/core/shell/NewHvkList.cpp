/*
 * Keeps the new-database dialog's list as a copy of the defaults. Edits change only the copy, and
 * m_users (the users entry's index, -1 for none) is adjusted so it follows the same entry. accept
 * compares the copy with the defaults to set the changed flag.
 */
#include "core/shell/NewHvkList.h"

#include <utility>

namespace horvik::core {

void NewHvkList::setDefaults(std::vector<NewHvkEntry> entries, int usersIndex) {
    m_defaults = std::move(entries);
    m_defaultUsers = usersIndex;
    m_entries = m_defaults;
    m_users = usersIndex;
    m_changed = false;
}

void NewHvkList::add(const std::string& name) {
    // An empty source name and index -1 mark the entry as a new system.
    m_entries.push_back({{}, -1, name});
}

void NewHvkList::rename(std::size_t index, const std::string& name) {
    if (index < m_entries.size()) {
        m_entries[index].name = name;
    }
}

// Example with users at 2: remove(1) makes it 1, the same entry; remove(2) makes it 1, the entry
// before; remove(0) with users 0 makes it -1. An index out of range changes nothing and returns 0.
std::size_t NewHvkList::remove(std::size_t index) {
    if (index >= m_entries.size()) {
        return 0;
    }
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    if (static_cast<int>(index) <= m_users) {
        --m_users;
    }
    return index > 0 ? index - 1 : 0;
}

std::size_t NewHvkList::moveUp(std::size_t index) {
    if (index == 0 || index >= m_entries.size()) {
        return index;
    }
    std::swap(m_entries[index], m_entries[index - 1]);
    const int i = static_cast<int>(index);
    if (m_users == i) {
        m_users = i - 1;
    } else if (m_users == i - 1) {
        m_users = i;
    }
    return index - 1;
}

std::size_t NewHvkList::moveDown(std::size_t index) {
    // Moving down is moving the next entry up. Example: moveDown(1) runs moveUp(2), which returns
    // 1, giving 2.
    if (index + 1 >= m_entries.size()) {
        return index;
    }
    return moveUp(index + 1) + 1;
}

void NewHvkList::chooseUsers(int comboLine) {
    if (comboLine >= 0 && comboLine <= static_cast<int>(m_entries.size())) {
        m_users = comboLine - 1;
    }
}

bool NewHvkList::accept(bool useDefaults) {
    if (useDefaults) {
        m_entries = m_defaults;
        m_users = m_defaultUsers;
    }
    // The flag compares length, then source index, source name and name pairwise; the users choice
    // does not affect it. An empty list still sets the flag but returns false.
    m_changed = m_entries.size() != m_defaults.size();
    for (std::size_t i = 0; !m_changed && i < m_entries.size(); ++i) {
        const NewHvkEntry& a = m_entries[i];
        const NewHvkEntry& b = m_defaults[i];
        m_changed = a.sourceIndex != b.sourceIndex || a.sourceName != b.sourceName || a.name != b.name;
    }
    return !m_entries.empty();
}

std::vector<CatSysDescr> NewHvkList::descriptions() const {
    std::vector<CatSysDescr> out;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        out.push_back({m_entries[i].name, m_entries[i].sourceIndex, static_cast<int>(i) == m_users});
    }
    return out;
}

} // namespace horvik::core
