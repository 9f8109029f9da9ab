#pragma once

#include <string>
#include <vector>

namespace horvik::core {

class AdvTimerFile;
class Period;
class Plan;

// --- What the calendar shows --------------------------------------------------------------------------------

/// A session's part of one calendar day: the whole session (its bar is clipped by the painter) and the lane it
/// is drawn in, so overlapping sessions stand side by side.
struct CalEntry {
    const Period* session = nullptr;
    double start = 0;
    double stop = 0; // the current moment while it runs
    int lane = 0;
};

/// One day cell: the time spent on it, its open to-do items and its sessions in document order.
struct CalDay {
    double total = 0; // days
    std::vector<const Plan*> items;
    std::vector<CalEntry> sessions;
    /// How many lanes the day's bars take.
    int laneCount() const;
};

/// Which contents the calendar collects.
struct CalendarContents {
    bool sessions = true;
    bool items = false;
};

/// The days firstDay .. firstDay + count - 1, from one pass over the filtered sessions (and one over the to-do
/// items): each session adds its overlap with a day to that day's total and an entry to its sessions, the open
/// to-do items that pass the to-do filter go to their due day. Sessions whose stop lies before their start are
/// left out. Nothing is kept for days outside the range, however far the sessions reach.
std::vector<CalDay> calendarDays(const AdvTimerFile& doc, int firstDay, int count, CalendarContents contents);

/// Brings days that calendarDays computed at `computedAt` up to the document's now, touching only the running
/// sessions: their entries end now, and their days' totals and lanes follow. False, leaving the days as they
/// were, when that is not enough and calendarDays must run again: a new day began since (relative time spans
/// move, running sessions reach another day) or a running session should have entries it lacks.
bool followRunning(const AdvTimerFile& doc, std::vector<CalDay>& days, int firstDay, double computedAt);

/// Gives every entry the lowest lane that no earlier entry overlapping it holds. Sessions overlap when each
/// starts at least a minute (less a millisecond) before the other ends, so sessions that merely touch share a
/// lane.
void assignLanes(std::vector<CalEntry>& entries);

/// A day's total as its cell shows it: hours with one decimal and "h" ("7.5h", also "0.0h").
std::string dayTotalText(double days);

// --- Where the calendar stands ------------------------------------------------------------------------------

/// The calendar's grid: a heading row above weeks running Sunday to Saturday, a heading column left of them.
/// It holds the first day shown and the selected cell, and moves them as the keys, the month buttons and a new
/// size ask; the dates of the cells follow from the first day.
class CalendarGrid {
public:
    /// `rows` counts the heading row; at least 2. Starts with today's week as the last row, today selected.
    CalendarGrid(double today, int rows);

    int firstDay() const { return m_firstDay; }
    int rows() const { return m_rows; }
    int dayCount() const { return (m_rows - 1) * 7; }
    int selectedRow() const { return m_row; }
    int selectedColumn() const { return m_column; }
    /// The date of a day cell (row and column from 1); 0 for a heading cell.
    int cellDate(int row, int column) const;
    int selectedDate() const { return cellDate(m_row, m_column); }

    /// Selects a day cell (kept inside the grid).
    void select(int row, int column);
    /// Shows the date in the middle row, selected.
    void goToCentred(double date);
    /// Shows the date in the last row, selected.
    void goToBottom(double date);
    /// Moves the days shown by n days; the selected cell stays where it is.
    void scroll(int days);
    /// The same day of the previous or next month, centred; a month without that day: 30 days on.
    void stepMonth(bool forward);

    enum class Key { Left, Right, Up, Down, PageUp, PageDown };
    /// Moves the selection, scrolling at the edges. Returns the days scrolled (0 when the days stayed).
    int key(Key key);

    /// A new row count (at least 2): the selected row keeps its share of the height and the selected date stays
    /// selected.
    void setRows(int rows);

private:
    int m_firstDay = 0;
    int m_rows = 2;
    int m_row = 1;
    int m_column = 1;
};

/// The row count that fills a client height: (height - heading) / row height + 1, at least 2.
int calendarRowsFor(int clientHeight, int headingHeight, int rowHeight);

/// The widths of the calendar's columns in a client width: the heading column, then the seven day columns
/// sharing clientWidth - 10 - heading as evenly as whole pixels allow.
std::vector<int> calendarColumnWidths(int clientWidth, int headingWidth);

} // namespace horvik::core
