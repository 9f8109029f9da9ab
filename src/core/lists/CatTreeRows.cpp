/*
 * Keeps the flat, indented row list of one category tree in step with the document and the shared
 * expanded set. Rows hold gids, so every use resolves the category again through findCategory().
 * load() seeds the root and expands it; expand() splices a recursively built block of descendants
 * under a row, collapse() erases the run of deeper rows after it, and reveal() expands a path from
 * the root downward. The free functions give a name cell's geometry, hit tests, drag threshold and
 * number text.
 */
#include "core/lists/CatTreeRows.h"

#include "core/lists/ExpandedSet.h"
#include "core/model/AdvTimerFile.h"

#include <algorithm>

namespace horvik::core {

CatTreeRows::CatTreeRows(const AdvTimerFile& document, ExpandedSet& expanded, bool remember)
    : m_document(&document), m_expanded(&expanded), m_remember(remember) {}

// Only live categories resolve: a missing gid, another kind of object or a deleted category gives
// null, so a row whose category vanished in a rebuild acts like an out-of-range row.
Category* CatTreeRows::findCategory(std::int32_t gid) const {
    GidObj* object = m_document->findObject(gid);
    if (object == nullptr || object->kind() != GidObj::Kind::Category || object->deleted()) {
        return nullptr;
    }
    return static_cast<Category*>(object);
}

Category* CatTreeRows::category(int row) const {
    return valid(row) ? findCategory(item(row).gid) : nullptr;
}

bool CatTreeRows::hasChildren(int row) const {
    const Category* c = category(row);
    return c != nullptr && !c->children().empty();
}

void CatTreeRows::load(const Category* root) {
    m_rows.clear();
    if (root == nullptr) {
        return;
    }
    // The root starts collapsed at level 0 so that expand(0) passes its own already-expanded check
    // and builds the visible rows.
    m_rows.push_back({root->gid(), 0, false, true});
    expand(0);
}

void CatTreeRows::appendChildren(const Category* category, std::uint32_t level, std::vector<TreeItem>& out) const {
    // Children are kept in descending name order; walking them backwards lists them ascending.
    const auto& children = category->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const Category* child = *it;
        out.push_back({child->gid(), level, false, true});
        // A child is opened again only when the set holds it and it still has children; a
        // remembered gid of a now childless category leaves its row collapsed.
        if (m_expanded->contains(child->gid()) && !child->children().empty()) {
            out.back().expanded = true;
            appendChildren(child, level + 1, out);
        }
    }
}

// The block is built first and inserted in one go, e.g. row 3 whose children are A, with a
// remembered child A1, and B gets A, A1, B as rows 4 to 6, A1 one level deeper.
bool CatTreeRows::expand(int a) {
    if (!valid(a) || item(a).expanded) {
        return false;
    }
    const Category* c = category(a);
    if (c == nullptr || c->children().empty()) {
        return false;
    }
    std::vector<TreeItem> block;
    appendChildren(c, item(a).level + 1, block);
    m_rows.insert(m_rows.begin() + a + 1, block.begin(), block.end());
    item(a).expanded = true;
    // Only a remembering tree adds to the shared set; a picker's expansion stays in its own rows.
    if (m_remember) {
        m_expanded->insert(item(a).gid);
    }
    return true;
}

bool CatTreeRows::collapse(int a) {
    if (!valid(a) || !item(a).expanded) {
        return false;
    }
    const std::uint32_t level = item(a).level;
    auto first = m_rows.begin() + a + 1;
    // The subtree ends at the first row at or above `a`'s level, e.g. collapsing a level-1 row
    // stops at the next level-1 or level-0 row, or at the end.
    auto last = std::find_if(first, m_rows.end(), [level](const TreeItem& r) { return r.level <= level; });
    m_rows.erase(first, last);
    item(a).expanded = false;
    // Even a picker forgets: collapsing is the user's explicit wish.
    m_expanded->erase(item(a).gid);
    return true;
}

int CatTreeRows::rowOf(std::int32_t gid) const {
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [gid](const TreeItem& r) { return r.gid == gid; });
    return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

void CatTreeRows::removeCategory(std::int32_t gid, int& selectedIndex) {
    const int r = rowOf(gid);
    if (r < 0) {
        return;
    }
    const std::uint32_t level = item(r).level;
    int end = r + 1;
    while (end < count() && item(end).level > level) {
        ++end;
    }
    // Every removed row above the selection moves it up by one.
    const int removedAbove = std::clamp(selectedIndex, r, end) - r;
    selectedIndex -= removedAbove;
    m_rows.erase(m_rows.begin() + r, m_rows.begin() + end);
}

// The chain is built leaf first, so its last entry must be the root in row 0; the walk then goes
// down from the root's child, expanding each row and searching only its subtree for the next link.
int CatTreeRows::reveal(const Category* category) {
    if (category == nullptr || m_rows.empty()) {
        return -1;
    }
    std::vector<const Category*> chain;
    for (const Category* c = category; c != nullptr; c = c->parent()) {
        chain.push_back(c);
    }
    if (chain.back()->gid() != item(0).gid) {
        return -1;
    }
    int current = 0;
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) {
        if (!item(current).expanded) {
            expand(current);
        }
        const std::uint32_t level = item(current).level;
        int found = -1;
        for (int r = current + 1; r < count() && item(r).level > level; ++r) {
            if (item(r).gid == (*it)->gid()) {
                found = r;
                break;
            }
        }
        if (found < 0) {
            return -1;
        }
        current = found;
    }
    return current;
}

// The first shallower row above is the parent in display order; row 0 gives -1.
int CatTreeRows::parentRow(int row) const {
    if (!valid(row)) {
        return -1;
    }
    const std::uint32_t level = item(row).level;
    for (int r = row - 1; r >= 0; --r) {
        if (item(r).level < level) {
            return r;
        }
    }
    return -1;
}

// E.g. cellLeft 0, level 2, margin 3: icon at 47, name at 65, expand box at 35, 4 pixels below the
// row top.
NameCellGeometry nameCellGeometry(int cellLeft, int rowTop, std::uint32_t level, int margin) {
    const int x0 = cellLeft + 16 * static_cast<int>(level) + margin + 12;
    return {x0, x0 + 18, x0 - 12, rowTop + 4};
}

bool inExpandBand(int x, std::uint32_t level) {
    const int l = 16 * static_cast<int>(level);
    return l < x && x < l + 16;
}

bool dragThresholdPassed(int pressX, int pressY, int x, int y) {
    const int dx = x - pressX;
    const int dy = y - pressY;
    return dx * dx + dy * dy > 70;
}

std::string treeNumberText(const AdvTimerFile& document, const Category& category, int displayMode) {
    switch (static_cast<TreeDisplayMode>(displayMode)) {
    case TreeDisplayMode::ShowLength:
        return document.lengthText(&category);
    case TreeDisplayMode::ShowRunning:
        return std::to_string(category.runningCount);
    case TreeDisplayMode::ShowSessions:
        return std::to_string(category.finishedCount + category.runningCount);
    case TreeDisplayMode::ShowTasks:
        return std::to_string(category.todoCount());
    }
    return "?";
}

} // namespace horvik::core
