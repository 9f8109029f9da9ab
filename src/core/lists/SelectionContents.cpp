#include "core/lists/SelectionContents.h"

#include "core/model/AdvTimerFile.h"
#include "core/util/Text.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace horvik::core {

namespace {

// Where a category lies relative to one system's selection: on it, outside it, or below it (the slot of the
// summary of the selection's child it lies under).
constexpr int kOnSelection = -1;
constexpr int kOutside = -2;

struct Summary {
    ContentEntry entry;
    bool used = false;
};

// Every category of one system the sessions were met with, placed relative to the selection. The selected
// subtree is placed in one walk, so the pass over the sessions looks each category up instead of climbing its
// parents and searching the summaries.
class Places {
public:
    Places(Category* selected, int systemIndex, std::vector<Summary>& summaries)
        : m_systemIndex(systemIndex), m_summaries(summaries) {
        if (selected == nullptr) {
            return;
        }
        m_places.emplace(selected, kOnSelection);
        for (Category* child : selected->children()) {
            const int slot = newSummary(child);
            child->forSubtree([&](Category* c) { m_places.emplace(c, slot); });
        }
    }

    int of(Category* category) {
        if (const auto found = m_places.find(category); found != m_places.end()) {
            return found->second;
        }
        // Not listed in the selected subtree: outside it, unless its parents lead into it all the same.
        int slot = kOutside;
        Category* below = category;
        for (Category* c = category; c != nullptr; c = c->parent()) {
            if (const auto found = m_places.find(c); found != m_places.end()) {
                slot = found->second == kOnSelection ? newSummary(below) : found->second;
                break;
            }
            below = c;
        }
        m_places.emplace(category, slot);
        return slot;
    }

private:
    int newSummary(Category* category) {
        m_summaries.push_back({{nullptr, category, m_systemIndex, 0}, false});
        return static_cast<int>(m_summaries.size()) - 1;
    }

    int m_systemIndex;
    std::vector<Summary>& m_summaries;
    std::unordered_map<const Category*, int> m_places;
};

// The document filter lets every session through: no time span and every tree's filter on its root.
bool filterPassesAll(const AdvTimerFile& document) {
    if (document.timeSpan().firstDay != -1) {
        return false;
    }
    for (const CatSys* system : document.systems()) {
        if (system->filterCategory() != system->root()) {
            return false;
        }
    }
    return true;
}

// Summaries by system, within a system by name.
void sortSummaries(std::vector<ContentEntry>::iterator begin, std::vector<ContentEntry>::iterator end) {
    std::sort(begin, end, [](const ContentEntry& a, const ContentEntry& b) {
        if (a.systemIndex != b.systemIndex) {
            return a.systemIndex < b.systemIndex;
        }
        if (const int c = text::compareNoCase(a.category->name(), b.category->name()); c != 0) {
            return c < 0;
        }
        return a.category->gid() < b.category->gid();
    });
}

// With every tree at its root and nothing filtered out, the summaries are the trees' own totals of their
// top-level categories plus the running sessions, which those totals hold only as of their last refresh.
// Sessions filed on every root would have to be listed one by one; they cannot exist while some tree has
// none filed on its root itself. Then no pass over the sessions is needed; otherwise there is none.
std::optional<std::vector<ContentEntry>> contentsAtTheRoots(const AdvTimerFile& document,
                                                            const std::vector<Category*>& selected) {
    const std::size_t k = document.systemCount();
    if (k == 0 || !filterPassesAll(document)) {
        return std::nullopt;
    }
    int fewestOnRoot = -1;
    std::vector<ContentEntry> summaries;
    std::unordered_map<const Category*, std::size_t> slotOf;
    for (std::size_t i = 0; i < k; ++i) {
        const Category* root = document.systems()[i]->root();
        if (root == nullptr || selected[i] != root) {
            return std::nullopt;
        }
        int onRoot = root->finishedCount;
        for (Category* child : root->children()) {
            onRoot -= child->finishedCount;
            slotOf.emplace(child, summaries.size());
            summaries.push_back({nullptr, child, static_cast<int>(i), child->finishedLength});
        }
        fewestOnRoot = fewestOnRoot < 0 ? onRoot : std::min(fewestOnRoot, onRoot);
    }
    if (fewestOnRoot != 0) {
        return std::nullopt;
    }
    std::vector<bool> used(summaries.size());
    for (std::size_t slot = 0; slot < summaries.size(); ++slot) {
        used[slot] = summaries[slot].category->finishedCount > 0;
    }
    const double now = document.now();
    std::vector<std::size_t> slots(k);
    for (const Period* session : document.runningSessions()) {
        if (session->deleted() || session->categories().size() != k) {
            return std::nullopt;
        }
        bool inside = true;
        bool exact = true;
        for (std::size_t i = 0; i < k && inside; ++i) {
            const Category* c = session->categoryOf(i);
            const Category* root = selected[i];
            exact = exact && c == root;
            while (c != nullptr && c != root && c->parent() != root) {
                c = c->parent();
            }
            inside = c != nullptr;
            if (inside && c != root) {
                const auto found = slotOf.find(c);
                if (found == slotOf.end()) {
                    return std::nullopt;
                }
                slots[i] = found->second;
            }
        }
        if (exact) {
            return std::nullopt;
        }
        if (!inside) {
            continue;
        }
        for (std::size_t i = 0; i < k; ++i) {
            if (session->categoryOf(i) != selected[i]) {
                summaries[slots[i]].length += session->length(now);
                used[slots[i]] = true;
            }
        }
    }
    std::vector<ContentEntry> out;
    for (std::size_t slot = 0; slot < summaries.size(); ++slot) {
        if (used[slot]) {
            out.push_back(summaries[slot]);
        }
    }
    return out;
}

} // namespace

std::vector<ContentEntry> selectionContents(const AdvTimerFile& document, const std::vector<Category*>& selection) {
    const std::size_t k = document.systemCount();
    std::vector<Category*> selected(k);
    for (std::size_t i = 0; i < k; ++i) {
        selected[i] = i < selection.size() && selection[i] != nullptr ? selection[i] : document.systems()[i]->root();
    }
    if (auto atTheRoots = contentsAtTheRoots(document, selected)) {
        sortSummaries(atTheRoots->begin(), atTheRoots->end());
        return std::move(*atTheRoots);
    }
    std::vector<Summary> summaries;
    std::vector<Places> places;
    places.reserve(k);
    for (std::size_t i = 0; i < k; ++i) {
        places.emplace_back(selected[i], static_cast<int>(i), summaries);
    }
    std::vector<int> slots(k, kOnSelection);
    std::vector<ContentEntry> sessions;
    const bool allPass = filterPassesAll(document);
    const double now = document.now();
    for (Period* session : document.sessions()) {
        if (session->deleted()) {
            continue;
        }
        // A session without one category per system still meets the filter's check, which reports it.
        if ((!allPass || session->categories().size() != k) && !document.passesSessionFilter(session)) {
            continue;
        }
        bool inside = true;
        bool exact = true;
        for (std::size_t i = 0; i < k && inside; ++i) {
            slots[i] = places[i].of(session->categoryOf(i));
            inside = slots[i] != kOutside;
            exact = exact && slots[i] == kOnSelection;
        }
        if (!inside) {
            continue;
        }
        if (exact) {
            sessions.push_back({session, nullptr, -1, 0});
            continue;
        }
        const double length = session->length(now);
        for (std::size_t i = 0; i < k; ++i) {
            if (slots[i] != kOnSelection) {
                Summary& summary = summaries[static_cast<std::size_t>(slots[i])];
                summary.entry.length += length;
                summary.used = true;
            }
        }
    }
    std::sort(sessions.begin(), sessions.end(), [](const ContentEntry& a, const ContentEntry& b) {
        if (a.session->start() != b.session->start()) {
            return a.session->start() > b.session->start();
        }
        return a.session->gid() < b.session->gid();
    });
    std::vector<ContentEntry> out = std::move(sessions);
    const std::size_t firstSummary = out.size();
    for (const Summary& summary : summaries) {
        if (summary.used) {
            out.push_back(summary.entry);
        }
    }
    sortSummaries(out.begin() + static_cast<std::ptrdiff_t>(firstSummary), out.end());
    return out;
}

std::vector<std::int32_t> currentSelection(const AdvTimerFile& document) {
    std::vector<std::int32_t> out;
    for (const CatSys* system : document.systems()) {
        out.push_back(system->selected() != nullptr ? system->selected()->gid() : -1);
    }
    return out;
}

bool SelectionHistory::note(const std::vector<std::int32_t>& selection) {
    if (!m_entries.empty() && m_entries.back() == selection) {
        return false;
    }
    m_entries.push_back(selection);
    return true;
}

std::optional<std::vector<std::int32_t>> SelectionHistory::back() {
    if (m_entries.size() < 2) {
        return std::nullopt;
    }
    m_entries.pop_back();
    return m_entries.back();
}

} // namespace horvik::core
