#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace horvik::core {

class AdvTimerFile;
class Category;
class Period;

/// One line of what lies inside a selection: a session filed exactly on it, or the summary of a category one
/// level below the selection with the length of every session filed in its subtree.
struct ContentEntry {
    Period* session = nullptr;
    Category* category = nullptr; // a summary's category
    int systemIndex = -1;         // a summary's category system
    double length = 0;            // a summary's sum of whole session lengths, in days

    bool isSession() const { return session != nullptr; }
};

/// What lies inside the selection (one category per category system; none means the root): the sessions that
/// pass the document filter and whose category is exactly the selected one in every system, newest start
/// first; then one summary per child of a selected category that leads to a session lying inside the
/// selection, by system and within a system by name. A session below the selection in several systems feeds
/// a summary in each of them.
std::vector<ContentEntry> selectionContents(const AdvTimerFile& document, const std::vector<Category*>& selection);

/// The selection of every system as the trees hold it, by gid (-1 where a system has none).
std::vector<std::int32_t> currentSelection(const AdvTimerFile& document);

/// The selections the user browsed through, oldest first, to step back through them.
class SelectionHistory {
public:
    /// Appends the selection unless it equals the last entry; returns whether it did.
    bool note(const std::vector<std::int32_t>& selection);
    /// Drops the last entry and returns the one now last; none while fewer than two entries are kept.
    std::optional<std::vector<std::int32_t>> back();
    bool canGoBack() const { return m_entries.size() > 1; }
    std::size_t size() const { return m_entries.size(); }
    void clear() { m_entries.clear(); }

private:
    std::vector<std::vector<std::int32_t>> m_entries;
};

} // namespace horvik::core
