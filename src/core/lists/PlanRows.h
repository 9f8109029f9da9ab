#pragma once

#include "core/lists/SelectionText.h"
#include "core/model/Plan.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace horvik::core {

class AdvTimerFile;
class Category;
class DateTimeFormatter;

// The to-do list as every view of it shows it: which items, in which order, which one fits the trees'
// selection best, and the text of each cell. The grid in the window, the administration view and
// `horvik-cli todo` all read these.

/// Whether `a` comes before `b` in the ascending order of a column of the list (PlanSort::kNone: open before
/// completed, then by priority, then due items by date before items without one, then newer before older).
/// A category column past the last category system orders nothing.
bool planBefore(const Plan& a, const Plan& b, int column);

/// The items that pass the document's to-do filter, in the order of `sort`. Items equal in the sort column
/// stay in the document's order, in either direction.
std::vector<Plan*> planRows(const AdvTimerFile& document, const PlanSort& sort);

/// How far an item lies from the trees' selection: the sum, over the systems with a selected category, of the
/// parent steps from that category up to the item's; none when in some such system the item's category is
/// neither the selected one nor one of its ancestors. `selected` holds one entry per system (null: none).
std::optional<int> bestMatchScore(const Plan& item, const std::vector<const Category*>& selected);

/// The row to select after the trees' selection changed: none when the selected row's item matches already or
/// no item matches; else the matching row with the smallest score, completed items counting 200 more, the
/// first such row on ties.
std::optional<int> bestMatchRow(const std::vector<Plan*>& rows, int selectedRow,
                                const std::vector<const Category*>& selected);

/// The selected category of every system (null for a system without one).
std::vector<const Category*> treeSelection(const AdvTimerFile& document);

/// A text on one line: each line break (CR LF, CR or LF) becomes one space.
std::string oneLine(std::string_view text);

/// The names from the level below the root down to the category joined by `separator`; the root's own name
/// for a root.
std::string categoryPath(const Category& category, std::string_view separator);

/// A category path cut to a width: the longest of the name, "parent \\ name", ... (never the root) that is no
/// wider than `width`; the name alone when even that is wider. `whole` tells whether the full path fitted.
struct FittedPath {
    std::string text;
    bool whole = true;
};
FittedPath fittedCategoryPath(const Category& category, const TextWidth& measure, int width);

/// The text of a cell: the priority number, the text on one line, the due date ("" without one), or the
/// category path in a category column. The state column has no text.
std::string planCellText(const Plan& item, int column, const DateTimeFormatter& dates);

/// Whether the current user may record time on the item: there is no current user, or the item's category in
/// the users tree is the user, one of the user's ancestors or one of the user's descendants.
bool belongsToCurrentUser(const AdvTimerFile& document, const Plan& item);

/// Selects the item's categories in the trees, ready to record time on it. In the users tree a current user
/// below the item's category stays selected.
void selectItemCategories(AdvTimerFile& document, const Plan& item);

} // namespace horvik::core
