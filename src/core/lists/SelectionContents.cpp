#include "core/lists/SelectionContents.h"

#include "core/model/AdvTimerFile.h"
#include "core/util/Text.h"

#include <algorithm>
#include <map>

namespace horvik::core {

std::vector<ContentEntry> selectionContents(const AdvTimerFile& document, const std::vector<Category*>& selection) {
    const std::size_t k = document.systemCount();
    std::vector<const Category*> selected(k, nullptr);
    for (std::size_t i = 0; i < k; ++i) {
        selected[i] = i < selection.size() && selection[i] != nullptr ? selection[i] : document.systems()[i]->root();
    }
    std::vector<ContentEntry> sessions;
    std::map<const Category*, ContentEntry> summaries;
    const double now = document.now();
    for (Period* session : document.sessions()) {
        if (session->deleted() || !document.passesSessionFilter(session)) {
            continue;
        }
        bool inside = true;
        bool exact = true;
        for (std::size_t i = 0; i < k && inside; ++i) {
            const Category* c = session->categoryOf(i);
            inside = c != nullptr && c->isInSubtree(selected[i]);
            exact = exact && c == selected[i];
        }
        if (!inside) {
            continue;
        }
        if (exact) {
            sessions.push_back({session, nullptr, -1, 0});
            continue;
        }
        for (std::size_t i = 0; i < k; ++i) {
            Category* c = session->categoryOf(i);
            if (c == selected[i]) {
                continue;
            }
            while (c->parent() != selected[i]) {
                c = c->parent();
            }
            ContentEntry& summary = summaries[c];
            summary.category = c;
            summary.systemIndex = static_cast<int>(i);
            summary.length += session->length(now);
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
    for (const auto& [category, summary] : summaries) {
        out.push_back(summary);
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
