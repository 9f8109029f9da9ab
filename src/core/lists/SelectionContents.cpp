#include "core/lists/SelectionContents.h"

#include "core/model/AdvTimerFile.h"
#include "core/util/Text.h"

#include <algorithm>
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

} // namespace

std::vector<ContentEntry> selectionContents(const AdvTimerFile& document, const std::vector<Category*>& selection) {
    const std::size_t k = document.systemCount();
    std::vector<Summary> summaries;
    std::vector<Places> places;
    places.reserve(k);
    for (std::size_t i = 0; i < k; ++i) {
        Category* selected =
            i < selection.size() && selection[i] != nullptr ? selection[i] : document.systems()[i]->root();
        places.emplace_back(selected, static_cast<int>(i), summaries);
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
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(firstSummary), out.end(),
              [](const ContentEntry& a, const ContentEntry& b) {
                  if (a.systemIndex != b.systemIndex) {
                      return a.systemIndex < b.systemIndex;
                  }
                  if (const int c = text::compareNoCase(a.category->name(), b.category->name()); c != 0) {
                      return c < 0;
                  }
                  return a.category->gid() < b.category->gid();
              });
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
