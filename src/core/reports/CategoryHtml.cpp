/*
 * Writes a category tree with its times as an HTML table. Rows come either from a category's full
 * subtree or from the visible rows below one tree row, each with its level. categoryHtml indents
 * each row with one empty cell per level below the first row's and spans the remaining name
 * columns. writeCategoryHtml stores the page through FileAccess.
 */
#include "core/reports/CategoryHtml.h"

#include "core/database/FileAccess.h"
#include "core/lists/CatTreeRows.h"
#include "core/model/AdvTimerFile.h"
#include "core/time/DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace horvik::core {

namespace {

constexpr const char* kLineEnd = "\r\n";

// Pre-order, one level deeper per step; deleted children are not skipped here.
void appendSubtree(const Category& category, std::uint32_t level, std::vector<HtmlRow>& out) {
    out.push_back({&category, level});
    // Children are kept in descending name order; backwards they read as a tree lists them.
    const auto& children = category.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        appendSubtree(**it, level + 1, out);
    }
}

// Floors to the day, so the time of day is dropped.
std::string isoDate(double dateTime) {
    const CivilDateTime c = decodeDateTime(std::floor(dateTime));
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", c.year, c.month, c.day);
    return buffer;
}

// A font size relative to the page's default, with its sign as HTML wants it: "+0", "+1", "-1".
std::string relativeSize(int s) {
    return (s < 0 ? "-" : "+") + std::to_string(std::abs(s));
}

} // namespace

std::vector<HtmlRow> expandedSubtree(const Category& top) {
    std::vector<HtmlRow> out;
    appendSubtree(top, static_cast<std::uint32_t>(top.depth()), out);
    return out;
}

// Collects the row and those after it until the first one at the start's level or above, so only
// its visible descendants; rows without a category are skipped and an invalid row gives nothing.
std::vector<HtmlRow> visibleSubtree(const CatTreeRows& rows, int row) {
    std::vector<HtmlRow> out;
    if (!rows.valid(row)) {
        return out;
    }
    const std::uint32_t base = rows.item(row).level;
    for (int r = row; r < rows.count(); ++r) {
        if (r > row && rows.item(r).level <= base) {
            break;
        }
        if (const Category* category = rows.category(r)) {
            out.push_back({category, rows.item(r).level});
        }
    }
    return out;
}

std::string htmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Only &, < and > are replaced; every other byte is copied as is.
    for (const char ch : text) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

std::string categoryHtml(const AdvTimerFile& document, const std::vector<HtmlRow>& rows) {
    const auto t = [&document](const char* key) { return document.translate(key); };
    std::string page;
    const auto line = [&page](const std::string& text) {
        page += text;
        page += kLineEnd;
    };
    line("<html><head>");
    line("<title>" + t("timeUsed") + "</title>");
    line("</head><body>");
    line(t("Date") + ": " + isoDate(document.now()) + "<br>");
    // The filter line appears only when a filter text is set.
    if (const std::string filter = document.filterText(); !filter.empty()) {
        line(t("filter.Filter") + ": " + htmlEscape(filter) + "<br>");
    }
    line("<p><table>");
    const std::uint32_t base = rows.empty() ? 0 : rows.front().level;
    std::uint32_t deepest = base;
    for (const HtmlRow& r : rows) {
        deepest = std::max(deepest, r.level);
    }
    // Example: rows at levels 2, 3 and 4 need three name columns.
    const std::uint32_t nameColumns = deepest - base + 1;
    line("<tr><td colspan='" + std::to_string(nameColumns) + "'><i>" + t("Name") + "</i><td><i>" + t("session.Length") +
         " (" + t("hourAb") + ":" + t("minuteAb") + ")" + "</i></tr>");
    for (const HtmlRow& r : rows) {
        // A row spans the name columns its depth leaves free; deeper rows get smaller type.
        const int span = static_cast<int>(deepest - r.level + 1);
        // Indent cells plus span always make nameColumns: with levels 2 to 4, level 3 gets one
        // indent cell and span 2; the deepest rows get size "-1" and level 2 gets "+1".
        const std::string size = relativeSize(span - 2);
        // The row's cells are appended without a line end, so they share a line with the next tag
        // written.
        line("<tr>");
        for (std::uint32_t i = base; i < r.level; ++i) {
            page += "<td width='20'>";
        }
        page += "<td";
        if (span != 1) {
            page += " colspan='" + std::to_string(span) + "'";
        }
        page += "><font size='" + size + "'>" + htmlEscape(r.category->name()) + "</font>";
        page += "<td align='right'><font size='" + size + "'>" + treeNumberText(document, *r.category, 0) + "</font>";
    }
    line("</table></body></html>");
    return page;
}

void writeCategoryHtml(const AdvTimerFile& document, const std::vector<HtmlRow>& rows, const std::string& path,
                       FileAccess& files) {
    refuseTargetIsDatabase(files, path, document.path());
    // A failed write becomes an exception naming the path and the file layer's last error.
    if (!files.writeWholeFile(path, categoryHtml(document, rows))) {
        throw writeError(path, files.lastError());
    }
}

} // namespace horvik::core
