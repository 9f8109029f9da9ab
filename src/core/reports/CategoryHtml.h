#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace horvik::core {

class AdvTimerFile;
class Category;
class CatTreeRows;
class FileAccess;

/// One line of an exported subtree: a category and its depth below the root.
struct HtmlRow {
    const Category* category;
    std::uint32_t level;
};

/// The subtree of `top` with every branch open, in the order a tree lists it (each category before its
/// children, children by ascending name).
std::vector<HtmlRow> expandedSubtree(const Category& top);

/// What a tree shows of the subtree of `row`: that row and the rows below it, up to the first row that is not
/// deeper than it.
std::vector<HtmlRow> visibleSubtree(const CatTreeRows& rows, int row);

/// The HTML page of a subtree: the date, the filter when one is in force, and a table of names indented by
/// their depth with the length each category holds under the filter. Texts come from the document's language.
std::string categoryHtml(const AdvTimerFile& document, const std::vector<HtmlRow>& rows);

/// "&", "<" and ">" as HTML entities.
std::string htmlEscape(const std::string& text);

/// Writes the page through a temporary file that replaces `path` once it is whole; throws Error with the
/// program's write-error text when that fails.
void writeCategoryHtml(const AdvTimerFile& document, const std::vector<HtmlRow>& rows, const std::string& path,
                       FileAccess& files);

} // namespace horvik::core
