#pragma once

#include "core/model/AdvTimerFile.h"

#include <string>
#include <vector>

namespace horvik::core {

/// One category system the new-database dialog will create.
struct NewHvkEntry {
    std::string sourceName; // the existing system this entry copies; empty for a new one
    int sourceIndex = -1;   // index of that system; -1 for a new one
    std::string name;       // the name the system (its root) gets

    bool operator==(const NewHvkEntry&) const = default;
};

/// The working list of the new-database dialog: the category systems to create, which one is the users tree,
/// and the edits the dialog's buttons make. The dialog only shows it.
class NewHvkList {
public:
    /// The list the caller proposes; the working list starts as a copy of it.
    void setDefaults(std::vector<NewHvkEntry> entries, int usersIndex);

    const std::vector<NewHvkEntry>& entries() const { return m_entries; }
    int usersIndex() const { return m_users; }
    bool changed() const { return m_changed; }

    void add(const std::string& name);
    void rename(std::size_t index, const std::string& name);
    /// Removes the entry and returns the line to select: one up, or 0. The users role moves one entry up with
    /// the entries after it (removing the users tree passes the role to the entry before it, or to none).
    std::size_t remove(std::size_t index);
    /// Swaps with the neighbour; the users role stays with its entry. Returns the entry's new line.
    std::size_t moveUp(std::size_t index);
    std::size_t moveDown(std::size_t index);
    /// The users combo: line 0 is "none", line i + 1 the entry i.
    void chooseUsers(int comboLine);
    int usersComboLine() const { return m_users + 1; }

    /// Ok: with the default box checked the working list first becomes the default list again. Sets the
    /// changed flag (the list differs from the default in length, source or name) and returns whether the
    /// dialog may close: a database needs at least one category system.
    bool accept(bool useDefaults);

    /// The systems to create, in order, with the users flag set on exactly the users entry.
    std::vector<CatSysDescr> descriptions() const;

private:
    std::vector<NewHvkEntry> m_entries;
    std::vector<NewHvkEntry> m_defaults;
    int m_users = -1;
    int m_defaultUsers = -1;
    bool m_changed = false;
};

} // namespace horvik::core
