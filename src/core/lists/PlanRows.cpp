/*
 * Builds and orders the to-do rows: planRows() keeps live plans that pass the document's to-do
 * filter and stable-sorts them by one column, with planBefore() or, for a category column, by
 * ranks pathRanks() computes once per sort. bestMatchRow() picks the row filed closest above the
 * trees' selections, which treeSelection() gives per category system. The rest make cell text and
 * paths, decide whether a plan is the current user's, and copy a plan's categories into the tree
 * selections.
 */
#include "core/lists/PlanRows.h"

#include "core/lists/SelectionText.h"
#include "core/model/AdvTimerFile.h"
#include "core/time/DateTime.h"
#include "core/time/DateTimeFormatter.h"

#include <algorithm>
#include <unordered_map>

namespace horvik::core {

namespace {

// A due date of 0 means none and sorts after every real date; two plans without dates compare
// equal.
bool dueBefore(const Plan& a, const Plan& b) {
    if (a.dueDate == 0 || b.dueDate == 0) {
        return a.dueDate != 0 && b.dueDate == 0;
    }
    return a.dueDate < b.dueDate;
}

// Open before completed, then lower priority number, then earlier due date, then the later-added
// plan first.
bool naturalBefore(const Plan& a, const Plan& b) {
    if (a.isCompleted() != b.isCompleted()) {
        return !a.isCompleted();
    }
    if (a.priority != b.priority) {
        return a.priority < b.priority;
    }
    // Both directions are checked so equal due dates, two missing ones included, fall through to
    // the add time.
    if (dueBefore(a, b) || dueBefore(b, a)) {
        return dueBefore(a, b);
    }
    return a.addTime > b.addTime;
}

// Parent steps from `from` up to `to`; none when `to` is not `from` or one of its ancestors.
std::optional<int> stepsUp(const Category* from, const Category* to) {
    int steps = 0;
    // From a category two levels below `to` this returns 2; `from` equal to `to` gives 0; a null
    // `to` is never met.
    for (const Category* c = from; c != nullptr; c = c->parent()) {
        if (c == to) {
            return steps;
        }
        ++steps;
    }
    return std::nullopt;
}

// The order of a category column by a rank per category: the path order is costly to compare, so the
// categories of the rows are put in that order once.
std::unordered_map<const Category*, std::size_t> pathRanks(const std::vector<Plan*>& rows, std::size_t system) {
    std::vector<const Category*> cats;
    cats.reserve(rows.size());
    for (const Plan* p : rows) {
        cats.push_back(p->categoryOf(system));
    }
    // Sorted by address only to drop duplicates; a null category from a plan unfiled in this
    // system ends first in the path order.
    std::sort(cats.begin(), cats.end());
    cats.erase(std::unique(cats.begin(), cats.end()), cats.end());
    std::sort(cats.begin(), cats.end(), [](const Category* a, const Category* b) {
        if (a == nullptr || b == nullptr) {
            return a == nullptr && b != nullptr;
        }
        return categoryPathBefore(a, b);
    });
    // The rank is the index in path order, so the sort below compares integers instead of walking
    // paths.
    std::unordered_map<const Category*, std::size_t> rank;
    rank.reserve(cats.size());
    for (std::size_t i = 0; i < cats.size(); ++i) {
        rank[cats[i]] = i;
    }
    return rank;
}

} // namespace

bool planBefore(const Plan& a, const Plan& b, int column) {
    switch (column) {
    case PlanSort::kNone:
        return naturalBefore(a, b);
    case PlanSort::kState:
        // Plans in the same state compare equal and keep their order under the stable sort.
        return !a.isCompleted() && b.isCompleted();
    case PlanSort::kPriority:
        return a.priority < b.priority;
    case PlanSort::kText:
        return a.text < b.text; // byte-wise: char_traits<char> compares as unsigned
    case PlanSort::kDueDate:
        return dueBefore(a, b);
    default:
        break;
    }
    if (column < PlanSort::kFirstCategory) {
        return false;
    }
    const auto system = static_cast<std::size_t>(column - PlanSort::kFirstCategory);
    const Category* ca = a.categoryOf(system);
    const Category* cb = b.categoryOf(system);
    if (ca == nullptr || cb == nullptr) {
        return ca == nullptr && cb != nullptr && a.categories().size() > system;
    }
    return categoryPathBefore(ca, cb);
}

std::vector<Plan*> planRows(const AdvTimerFile& document, const PlanSort& sort) {
    std::vector<Plan*> rows;
    rows.reserve(document.items().size());
    for (Plan* p : document.items()) {
        if (!p->deleted() && document.passesTodoFilter(p)) {
            rows.push_back(p);
        }
    }
    const int column = sort.column;
    const bool down = sort.descending;
    if (column >= PlanSort::kFirstCategory) {
        const auto system = static_cast<std::size_t>(column - PlanSort::kFirstCategory);
        // A column for a system the document lacks leaves the rows in document order.
        if (system >= document.systemCount()) {
            return rows;
        }
        const auto rank = pathRanks(rows, system);
        // Every row's category, null included, was ranked from these same rows; descending swaps
        // the ranks, so equal paths keep document order.
        std::stable_sort(rows.begin(), rows.end(), [&](const Plan* a, const Plan* b) {
            const std::size_t ra = rank.at(a->categoryOf(system));
            const std::size_t rb = rank.at(b->categoryOf(system));
            return down ? rb < ra : ra < rb;
        });
        return rows;
    }
    // Descending swaps the arguments rather than negating the result, so ties keep document order
    // either way.
    std::stable_sort(rows.begin(), rows.end(), [column, down](const Plan* a, const Plan* b) {
        return down ? planBefore(*b, *a, column) : planBefore(*a, *b, column);
    });
    return rows;
}

// A plan matches when its category in each selected system is the selection or one of its
// ancestors; the score adds the levels above, and systems without a selection are skipped.
std::optional<int> bestMatchScore(const Plan& item, const std::vector<const Category*>& selected) {
    int score = 0;
    for (std::size_t i = 0; i < selected.size(); ++i) {
        if (selected[i] == nullptr) {
            continue;
        }
        const auto steps = stepsUp(selected[i], item.categoryOf(i));
        if (!steps) {
            return std::nullopt;
        }
        score += *steps;
    }
    return score;
}

std::optional<int> bestMatchRow(const std::vector<Plan*>& rows, int selectedRow,
                                const std::vector<const Category*>& selected) {
    constexpr int kCompletedPenalty = 200;
    // A selected row that already matches keeps the selection: none is returned.
    if (selectedRow >= 0 && selectedRow < static_cast<int>(rows.size()) &&
        bestMatchScore(*rows[static_cast<std::size_t>(selectedRow)], selected)) {
        return std::nullopt;
    }
    std::optional<int> best;
    int bestScore = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto score = bestMatchScore(*rows[r], selected);
        if (!score) {
            continue;
        }
        // E.g. an open plan scoring 3 beats a completed one scoring 0 (total 200); on equal totals
        // the earliest row stays, as only a lower total replaces it.
        const int total = *score + (rows[r]->isCompleted() ? kCompletedPenalty : 0);
        if (!best || total < bestScore) {
            best = static_cast<int>(r);
            bestScore = total;
        }
    }
    return best;
}

std::vector<const Category*> treeSelection(const AdvTimerFile& document) {
    std::vector<const Category*> out;
    out.reserve(document.systemCount());
    for (const CatSys* s : document.systems()) {
        const Category* c = s->selected();
        // A deleted selection or one from another system counts as none, leaving that system
        // unconstrained; indices follow the document's system order.
        out.push_back(c != nullptr && !c->deleted() && c->system() == s ? c : nullptr);
    }
    return out;
}

std::string oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // A CR LF pair becomes one space, a lone CR or LF one space each.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string categoryPath(const Category& category, std::string_view separator) {
    if (category.isRoot()) {
        return category.name();
    }
    std::vector<const Category*> chain;
    for (const Category* c = &category; !c->isRoot(); c = c->parent()) {
        chain.push_back(c);
    }
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) {
            out += separator;
        }
        out += (*it)->name();
    }
    return out;
}

FittedPath fittedCategoryPath(const Category& category, const TextWidth& measure, int width) {
    // Ancestors are added nearest first while the whole string fits; `whole` turns false once
    // something is left out, and the leaf name is returned even if it alone is too wide.
    FittedPath out{category.name(), true};
    if (category.isRoot()) {
        out.whole = measure(out.text) <= width;
        return out;
    }
    if (measure(out.text) > width) {
        out.whole = false;
        return out;
    }
    for (const Category* c = category.parent(); c != nullptr && !c->isRoot(); c = c->parent()) {
        std::string longer = c->name() + " \\ " + out.text;
        if (measure(longer) > width) {
            out.whole = false;
            return out;
        }
        out.text = std::move(longer);
    }
    return out;
}

std::string planCellText(const Plan& item, int column, const DateTimeFormatter& dates) {
    switch (column) {
    case PlanSort::kState:
        return {};
    case PlanSort::kPriority:
        return std::to_string(item.priority);
    case PlanSort::kText:
        return oneLine(item.text);
    case PlanSort::kDueDate:
        // A due date of 0 shows an empty cell.
        return item.dueDate != 0 ? dates.shortDate(item.dueDate) : std::string();
    default:
        break;
    }
    if (column < PlanSort::kFirstCategory) {
        return {};
    }
    const Category* c = item.categoryOf(static_cast<std::size_t>(column - PlanSort::kFirstCategory));
    return c != nullptr ? categoryPath(*c, " \\ ") : std::string();
}

bool belongsToCurrentUser(const AdvTimerFile& document, const Plan& item) {
    const Category* user = document.currentUser();
    const int users = document.systemIndex(document.usersTree());
    // Without a live current user or a users tree, every plan counts as the user's.
    if (user == nullptr || user->deleted() || users < 0) {
        return true;
    }
    const Category* filed = item.categoryOf(static_cast<std::size_t>(users));
    // The plan's user category and the current user must lie one in the other's subtree, either
    // way round; a plan without a user category does not count.
    return filed != nullptr && (user->isInSubtree(filed) || filed->isInSubtree(user));
}

void selectItemCategories(AdvTimerFile& document, const Plan& item) {
    const int users = document.systemIndex(document.usersTree());
    for (std::size_t i = 0; i < document.systemCount(); ++i) {
        CatSys* system = document.systems()[i];
        Category* c = item.categoryOf(i);
        // Missing or deleted categories leave that system's selection as it is.
        if (c == nullptr || c->deleted()) {
            continue;
        }
        const Category* current = system->selected();
        // Only in the users system, a live current selection of that system for which
        // isInSubtree(c) holds is kept instead of being replaced by the plan's category.
        const bool keepUser = static_cast<int>(i) == users && current != nullptr && !current->deleted() &&
                              current->system() == system && current->isInSubtree(c);
        if (!keepUser) {
            system->setSelected(c);
        }
    }
}

} // namespace horvik::core
