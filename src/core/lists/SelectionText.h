#pragma once

#include <functional>
#include <string>
#include <vector>

namespace horvik::core {

class Category;

/// Width of a text in pixels, in the font it will be shown in.
using TextWidth = std::function<int(const std::string&)>;

struct SelectionTextResult {
    std::string text;
    bool fits = true;
};

/// One line naming a category of each tree ("......" for a tree without one). Every category shows at least
/// its name; while the line fits `width`, the paths grow by one ancestor at a time across all trees, up to the
/// level below each root. Without a measure the full paths are given.
SelectionTextResult selectionText(const std::vector<const Category*>& categories, const TextWidth& measure, int width);

/// The names joined by ", ", "......" for a tree without a category.
std::string plainSelectionText(const std::vector<const Category*>& categories);

/// Order by path: compares the names from the root down, case-insensitively; an ancestor comes before its
/// descendants. Equal names and equal categories fall back to gid order so the order is total.
bool categoryPathBefore(const Category* a, const Category* b);

} // namespace horvik::core
