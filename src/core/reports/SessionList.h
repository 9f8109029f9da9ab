#pragma once

#include "core/lists/SelectionText.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace horvik::core {

class AdvTimerFile;
class CatSys;
class Category;
class FileAccess;
class Period;

// --- The session view's list -----------------------------------------------------------------------------------
// Its rows are the document's filtered sessions read backwards, so the newest is on top; a row reads the
// document's list directly and nothing is copied per row.

std::size_t sessionRowCount(const AdvTimerFile& doc);
/// The session a row shows; none for a row past the end.
Period* sessionAtRow(const AdvTimerFile& doc, std::size_t row);
/// The row that shows a session, or -1 when it is not in the filtered list.
int rowOfSession(const AdvTimerFile& doc, const Period* session);

/// Whether a line below `here` separates it from the next row's session: they start on different days.
bool daySeparatorBelow(const Period& here, const Period* next);

/// The horizontal extent [left, right) of a session's bar in a cell `width` pixels wide that stands for the day
/// `day`: a time on that day sits at its share of the width, an earlier day at the left edge, a later one at
/// the right edge.
struct DayBar {
    int left = 0;
    int right = 0;
};
DayBar dayBar(double start, double stop, int day, int width);

/// The category's path as a cell `width` pixels wide shows it: its own name, then as many ancestors as fit,
/// nearest first ("Parent \ Name"), never the root above it. The own name is shown even when it does not fit.
/// Without a measure the whole path.
std::string fittedCategoryPath(const Category* category, const TextWidth& measure, int width);

/// The row to focus after deleting the selected rows (ascending): the one after the last, else the one before
/// the first; -1 when none is left.
int rowToFocusAfterDelete(const std::vector<int>& selectedRows, int rowCount);

/// Column widths scaled to fill `clientWidth` in proportion, the last taking what rounding leaves. Nothing
/// changes below a client width of 200 or while the widths sum to 0.
std::vector<int> fitSessionColumns(const std::vector<int>& widths, int clientWidth);

/// Moves every session whose category in the system differs from `target` to it: one record each, one change
/// signal for all. Returns how many moved.
int moveSessions(AdvTimerFile& doc, const std::vector<Period*>& sessions, CatSys* system, Category* target);

// --- The session list window -----------------------------------------------------------------------------------

/// What the window lists: the sessions filed on `category` itself (none: all), touching `day` when one is given.
struct SessionListQuery {
    const Category* category = nullptr;
    std::optional<int> day;
};

/// The sessions that pass the document filter and the query, latest start first; equal starts put the one
/// added later first, so the order never changes while the window is open.
std::vector<Period*> listedSessions(const AdvTimerFile& doc, const SessionListQuery& query);

/// The window's caption: "Sessions of <name>" or the session list's name, with the day's date after a blank.
std::string sessionListCaption(const AdvTimerFile& doc, const SessionListQuery& query);

/// Header texts of the grid's columns: day bar, time span, length, one per category system.
std::vector<std::string> sessionGridHeader(const AdvTimerFile& doc);
/// Texts of one session in the columns after the day bar: the description (with a day, the part of that day),
/// the length and the whole category path in each system.
std::vector<std::string> sessionGridCells(const AdvTimerFile& doc, const Period& session, std::optional<int> day);

/// The window's CSV export: the header and one line per listed session, the day bar column left out.
std::string sessionListCsv(const AdvTimerFile& doc, const SessionListQuery& query);

/// Grid column widths from weights: each (clientWidth - 10) * weight / sum, at least 5; with all weights 0,
/// an equal share each.
/// A column narrower than its entry in `least` (say, its caption) then takes what it lacks from the widest
/// column, as long as that one stays at least as wide.
std::vector<int> fitGridColumns(const std::vector<int>& widths, int clientWidth, const std::vector<int>& least = {});

} // namespace horvik::core
