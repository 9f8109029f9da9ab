// The document filter (time span, a subtree per category system, hide completed) and the totals it drives.
#include "core/model/AdvTimerFile.h"
#include "core/time/DateTime.h"
#include "core/time/LengthText.h"
#include "core/util/Error.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace horvik::core {

namespace {

// Every session names one category in each tree; the filter and the totals rely on it.
void requireOnePerTree(const Period* session, std::size_t trees) {
    // Throws an Error naming the session's gid when its category count differs from the number of
    // category systems, so later code may index a session's categories by system position.
    if (session->categories().size() != trees) {
        throw Error("Session " + std::to_string(session->gid()) + " does not have one category per category system");
    }
}

} // namespace

// Stores the new span and resolves it against the whole-number part of now(). It then rebuilds the
// filtered list and every category total with fullCalc before observers are told, since both
// depend on the span.
void AdvTimerFile::setTimeSpan(int kind, double from, double to) {
    m_timeSpan.kind = kind;
    m_timeSpan.from = from;
    m_timeSpan.to = to;
    resolve(m_timeSpan, std::floor(now()));
    fullCalc();
    notify();
}

void AdvTimerFile::setHideCompleted(bool hide) {
    // Only the to-do filter reads this flag, so no totals or session lists need rebuilding; an
    // unchanged value notifies nobody.
    if (m_hideCompleted != hide) {
        m_hideCompleted = hide;
        notify();
    }
}

std::string AdvTimerFile::spanName() const {
    return core::spanName(
        m_timeSpan, [this](const std::string& k) { return translate(k); }, formatter());
}

std::string AdvTimerFile::categoryFilterText() const {
    // Joins with ", " the filter category names of systems filtered below their root. Systems
    // filtering at the root, or with no filter category, add nothing, so an unfiltered document
    // gives an empty string.
    std::string out;
    for (const CatSys* system : m_systems) {
        if (system->filterCategory() != nullptr && system->filterCategory() != system->root()) {
            if (!out.empty()) {
                out += ", ";
            }
            out += system->filterCategory()->name();
        }
    }
    return out;
}

std::string AdvTimerFile::filterText() const {
    // Category names come first and the span name last, each only when non-empty: categories "A,
    // B" with span name "S" give "A, B, S", and no category filter gives just "S".
    std::string out = categoryFilterText();
    const std::string span = spanName();
    if (!span.empty()) {
        out = out.empty() ? span : out + ", " + span;
    }
    return out;
}

bool AdvTimerFile::passesSessionFilter(const Period* session) const {
    return passesSessionFilterAt(session, now());
}

bool AdvTimerFile::inFilterSubtree(const Category* category, const Category* filter) const {
    // The marks are used only when they come from the latest markFilterSubtrees run and were made
    // for this same filter category; otherwise the tree is walked by isInSubtree.
    if (category->filterStamp == m_filterStamp && category->markedFilter == filter) {
        return category->inFilter;
    }
    return category->isInSubtree(filter);
}

void AdvTimerFile::markFilterSubtrees() {
    // Raising the stamp makes every older mark stale at once, without visiting the categories of
    // trees skipped below.
    ++m_filterStamp;
    for (CatSys* system : m_systems) {
        const Category* filter = system->filterCategory();
        if (system->root() == nullptr || filter == nullptr) {
            continue;
        }
        // Walks the whole tree from the root, so a category is marked inside when it or any
        // ancestor is the filter category; the filter's ancestors and siblings are marked outside.
        std::function<void(Category*, bool)> mark = [&](Category* c, bool inside) {
            inside = inside || c == filter;
            c->filterStamp = m_filterStamp;
            c->markedFilter = filter;
            c->inFilter = inside;
            for (Category* child : c->children()) {
                mark(child, inside);
            }
        };
        mark(system->root(), false);
    }
}

bool AdvTimerFile::passesSessionFilterAt(const Period* session, double now) const {
    // A firstDay of -1 means no time span is set. Otherwise the session must touch the span, with
    // a running session ending at the given moment.
    if (m_timeSpan.firstDay != -1 && !sessionTouchesSpan(session->start(), session->effectiveStop(now), m_timeSpan)) {
        return false;
    }
    const auto& cats = session->categories();
    requireOnePerTree(session, m_systems.size());
    for (std::size_t i = 0; i < m_systems.size(); ++i) {
        const Category* filter = m_systems[i]->filterCategory();
        // A system filtered at its root lets every session through; otherwise the session's
        // category in that system must exist and lie in the filter's subtree.
        if (filter != m_systems[i]->root() && (cats[i] == nullptr || !inFilterSubtree(cats[i], filter))) {
            return false;
        }
    }
    return true;
}

bool AdvTimerFile::passesTodoFilter(const Plan* item, bool ignoreHideCompleted) const {
    // ignoreHideCompleted lets a caller see completed items even while they are hidden.
    if (item->isCompleted() && m_hideCompleted && !ignoreHideCompleted) {
        return false;
    }
    // With a due-day span only items due on exactly that day pass; other span kinds do not look at
    // due dates.
    if (m_timeSpan.is(SpanKind::DueDay) && dayNumber(item->dueDate) != m_timeSpan.firstDay) {
        return false;
    }
    const auto& cats = item->categories();
    if (cats.size() != m_systems.size()) {
        throw Error("To-do item " + std::to_string(item->gid()) + " does not have one category per category system");
    }
    for (std::size_t i = 0; i < m_systems.size(); ++i) {
        const Category* filter = m_systems[i]->filterCategory();
        if (filter == m_systems[i]->root()) {
            continue;
        }
        // An item filed higher up in the tree stays visible when the tree is filtered below it.
        if (cats[i] == nullptr || !(cats[i]->isInSubtree(filter) || filter->isInSubtree(cats[i]))) {
            return false;
        }
    }
    return true;
}

double AdvTimerFile::countedLength(const Period* session) const {
    // The part of the session inside the current span, with a running session counted up to now().
    return core::countedLength(session->start(), session->effectiveStop(now()), m_timeSpan);
}

namespace {

// Adds each category's finished totals into its parent's, children first, so that every category then holds
// its whole subtree's. Adding each session to its own categories and summing once is a few additions per
// session where walking every session's ancestors was one per level.
void sumIntoParents(Category* category) {
    // Recursion goes depth-first, so each child already holds its whole subtree's totals before it
    // is added to its parent.
    for (Category* child : category->children()) {
        sumIntoParents(child);
        category->finishedLength += child->finishedLength;
        category->finishedCount += child->finishedCount;
    }
}

} // namespace

void AdvTimerFile::sumTotalsIntoParents() {
    for (CatSys* system : m_systems) {
        // Only trees stamped by the latest markFilterSubtrees run are summed. fullCalc's additions
        // stop at stamped categories, so only those trees still need their totals carried upward.
        if (system->root() != nullptr && system->root()->filterStamp == m_filterStamp) {
            sumIntoParents(system->root());
        }
    }
    // Marks the per-category indexes for rebuilding and refreshes running totals, which
    // sumIntoParents does not touch.
    m_indexesDirty = true;
    recomputeRunning();
}

bool AdvTimerFile::filtersNothing() const {
    // True only when no time span is set and every system's filter category is its root.
    return m_timeSpan.firstDay == -1 && std::all_of(m_systems.begin(), m_systems.end(),
                                                    [](const CatSys* s) { return s->filterCategory() == s->root(); });
}

void AdvTimerFile::fullCalcAfterLoad() {
    // Totals built during the load are used only when the load was building them, counted every
    // listed session and no filter is set; otherwise everything is recalculated.
    const bool built = m_loadTotals.building && m_loadTotals.sessions == m_sessions.size() && filtersNothing();
    if (!built) {
        fullCalc();
        return;
    }
    // Clears the load bookkeeping so that a later call cannot reuse these totals.
    m_loadTotals = {};
    // Each category holds its own sessions' finished time, as fullCalc would have added it: in session order,
    // every session passing.
    markFilterSubtrees();
    m_filtered.assign(m_sessions.begin(), m_sessions.end());
    sumTotalsIntoParents();
}

void AdvTimerFile::fullCalc() {
    // The order matters. Marks come first, since addFinished tests the new stamp. Then every total
    // is zeroed, each passing session is added, and finally children are summed into parents.
    m_loadTotals = {};
    markFilterSubtrees();
    for (CatSys* system : m_systems) {
        if (system->root() == nullptr) {
            continue;
        }
        system->root()->forSubtree([](Category* c) {
            c->finishedLength = 0;
            c->finishedCount = 0;
            c->runningLength = 0;
            c->runningCount = 0;
        });
    }
    // Take a session in category C under B under A, in a stamped tree. Its length is added to C
    // only, and the loop stops there; sumTotalsIntoParents then carries it to B and A.
    const auto addFinished = [this](const Period* s, double length) {
        for (Category* c : s->categories()) {
            // Only up to the first category the marking reached: the sums below carry it further.
            for (; c != nullptr; c = c->parent()) {
                c->finishedLength += length;
                c->finishedCount += 1;
                if (c->filterStamp == m_filterStamp) {
                    break;
                }
            }
        }
    };
    // With nothing filtered, the whole length from start to stop is added for each finished
    // session, with no clipping to a span.
    if (filtersNothing()) {
        // What a load leaves: every session passes, so none needs the filter's tests.
        m_filtered.assign(m_sessions.begin(), m_sessions.end());
        for (Period* s : m_sessions) {
            requireOnePerTree(s, m_systems.size());
            s->inFiltered = true;
            if (s->stopped()) {
                addFinished(s, s->stop() - s->start());
            }
        }
    } else {
        // One moment is taken for all sessions, so every running session is judged against the
        // same end.
        const double t = now();
        m_filtered.clear();
        for (Period* s : m_sessions) {
            // Each session's flag is reset first, so sessions that no longer pass are left
            // unflagged.
            s->inFiltered = false;
            if (!passesSessionFilterAt(s, t)) {
                continue;
            }
            m_filtered.push_back(s);
            s->inFiltered = true;
            if (s->stopped()) {
                addFinished(s, core::countedLength(s->start(), s->stop(), m_timeSpan));
            }
        }
    }
    sumTotalsIntoParents();
}

void AdvTimerFile::recomputeRunning() {
    // Running totals are zeroed in every tree and rebuilt from the running list alone.
    for (CatSys* system : m_systems) {
        if (system->root() == nullptr) {
            continue;
        }
        system->root()->forSubtree([](Category* c) {
            c->runningLength = 0;
            c->runningCount = 0;
        });
    }
    const double t = now();
    for (Period* s : m_running) {
        if (!passesSessionFilter(s)) {
            continue;
        }
        // An elapsed time e is added, with a count of 1, to the session's category and to every
        // ancestor up to the root. No summing pass follows, so for C under B under A each of the
        // three gains e.
        const double elapsed = t - s->start();
        for (Category* c : s->categories()) {
            for (; c != nullptr; c = c->parent()) {
                c->runningLength += elapsed;
                c->runningCount += 1;
            }
        }
    }
}

std::string AdvTimerFile::lengthText(const Category* category) const {
    // Categories outside the filter subtree, or in a system with no filter category, show no
    // length. Inside it, the finished total is shown, plus running time when a running session
    // counts toward this category.
    const CatSys* system = category->system();
    if (system == nullptr || system->filterCategory() == nullptr || !category->isInSubtree(system->filterCategory())) {
        return {};
    }
    double total = category->finishedLength;
    if (category->runningCount > 0) {
        total += category->runningLength;
    }
    return core::lengthText(total);
}

double AdvTimerFile::spentTime(const Plan* item) const {
    // Sums, at one moment, the lengths of every filtered-in session whose category in each system
    // lies within the item's category there. A session with a different category count, or a
    // missing category on either side, is skipped.
    const double t = now();
    double total = 0;
    const auto& itemCats = item->categories();
    for (const Period* s : m_sessions) {
        if (!passesSessionFilter(s)) {
            continue;
        }
        const auto& cats = s->categories();
        bool below = cats.size() == itemCats.size();
        for (std::size_t i = 0; below && i < cats.size(); ++i) {
            below = cats[i] != nullptr && itemCats[i] != nullptr && cats[i]->isInSubtree(itemCats[i]);
        }
        if (below) {
            total += s->length(t);
        }
    }
    return total;
}

void AdvTimerFile::rebuildIndexes() {
    // Rebuilt from scratch: each session and item is appended under every category it names, so a
    // category's list follows m_sessions or m_items order.
    m_sessionIndex.clear();
    m_itemIndex.clear();
    for (Period* s : m_sessions) {
        for (Category* c : s->categories()) {
            m_sessionIndex[c].push_back(s);
        }
    }
    for (Plan* p : m_items) {
        for (Category* c : p->categories()) {
            m_itemIndex[c].push_back(p);
        }
    }
    m_indexesDirty = false;
}

const std::vector<Period*>& AdvTimerFile::sessionsOf(const Category* category) {
    // A category that nothing names gets this shared empty list. Returned references stay valid
    // only until the next rebuild clears the maps.
    static const std::vector<Period*> kNone;
    if (m_indexesDirty) {
        rebuildIndexes();
    }
    auto it = m_sessionIndex.find(category);
    return it != m_sessionIndex.end() ? it->second : kNone;
}

// Same lazy rebuild and empty fallback as sessionsOf, over to-do items.
const std::vector<Plan*>& AdvTimerFile::itemsOf(const Category* category) {
    static const std::vector<Plan*> kNone;
    if (m_indexesDirty) {
        rebuildIndexes();
    }
    auto it = m_itemIndex.find(category);
    return it != m_itemIndex.end() ? it->second : kNone;
}

} // namespace horvik::core
