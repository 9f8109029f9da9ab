#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace horvik::core {

class AdvTimerFile;
class Category;
class ExpandedSet;

/// What a category tree control is for: the command set it carries.
enum class TreeMode { AdminTree = 0, RecordTree = 1, StatisticsTree = 2, SelectTree = 3 };

/// What the number column of a tree shows.
enum class TreeDisplayMode { ShowLength = 0, ShowRunning = 1, ShowSessions = 2, ShowTasks = 3 };

/// One visible row of a tree. The category is held by gid: a save that merges another copy's changes rebuilds
/// objects, so pointers are looked up again whenever they are needed.
struct TreeItem {
    std::int32_t gid = -1;
    std::uint32_t level = 0;
    bool expanded = false;
    /// The name fitted its cell at the last paint.
    bool fits = true;
};

/// The visible rows of one category tree in display order: the root, and below every expanded row its
/// children in ascending name order. Expanding and collapsing write the shared set of expanded gids, except
/// that a picker (`remember` false) only ever removes from it.
class CatTreeRows {
public:
    CatTreeRows(const AdvTimerFile& document, ExpandedSet& expanded, bool remember);

    int count() const { return static_cast<int>(m_rows.size()); }
    bool valid(int row) const { return row >= 0 && row < count(); }
    const TreeItem& item(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    TreeItem& item(int row) { return m_rows[static_cast<std::size_t>(row)]; }
    /// The category a row shows; none when the row is out of range or its category is gone or deleted.
    Category* category(int row) const;
    /// The live category of a gid, or none.
    Category* findCategory(std::int32_t gid) const;
    bool hasChildren(int row) const;

    void clear() { m_rows.clear(); }
    /// Shows `root` alone and expands it.
    void load(const Category* root);
    /// Inserts the children of row `a` below it, each expanded again when it is in the expanded set. Returns
    /// whether rows were added.
    bool expand(int a);
    /// Removes the rows below `a` and forgets that `a` was expanded. Returns whether `a` was expanded.
    bool collapse(int a);

    /// The first row showing `gid`, or -1.
    int rowOf(std::int32_t gid) const;
    /// Removes the category's row and the rows of its subtree; `selectedIndex` follows the rows that move up.
    void removeCategory(std::int32_t gid, int& selectedIndex);
    /// Expands the ancestors of `category` down from the root and returns its row, or -1 when it is not in
    /// this tree.
    int reveal(const Category* category);
    /// The row of the nearest ancestor above `row`, or -1.
    int parentRow(int row) const;

private:
    void appendChildren(const Category* category, std::uint32_t level, std::vector<TreeItem>& out) const;

    const AdvTimerFile* m_document;
    ExpandedSet* m_expanded;
    bool m_remember;
    std::deque<TreeItem> m_rows;
};

/// Where the parts of a name cell go, in client coordinates: the expand box, the icon, then the name.
struct NameCellGeometry {
    int x0;    // icon left
    int textX; // name left
    int boxLeft;
    int boxTop;
};
NameCellGeometry nameCellGeometry(int cellLeft, int rowTop, std::uint32_t level, int margin);

/// The expand-box band of a row at `level`: 16 pixels per level, strictly between its edges.
bool inExpandBand(int x, std::uint32_t level);
/// The left margin where the related-file marker sits.
inline bool inRelatedMarker(int x) {
    return x < 16;
}
/// A press becomes a drag once the pointer has moved more than about 8 pixels (squared distance over 70).
bool dragThresholdPassed(int pressX, int pressY, int x, int y);

/// The number column's text for a category in a display mode; "?" for an unknown mode.
std::string treeNumberText(const AdvTimerFile& document, const Category& category, int displayMode);

} // namespace horvik::core
