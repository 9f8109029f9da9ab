#pragma once

#include <array>
#include <string>

namespace horvik::core {

class AdvTimerFile;

/// The filter as the filter editor shows it while the user edits: the document's category filters (or none
/// once "remove the whole filter" was pressed) and the dialog's time span. Empty when nothing filters.
std::string editedFilterText(const AdvTimerFile& doc, bool removed, int kind, double from, double to);

/// The custom range's six edits: first year, month, day, then last year, month, day.
using RangeEdits = std::array<std::string, 6>;

/// What is wrong with a custom range, the first problem found.
struct RangeCheck {
    enum class Problem {
        None,
        NotANumber, // edit `field` holds no whole number
        NoSuchDate, // a day that the calendar does not have
        OutOfRange, // a year before 1900 or after 9999
        Reversed,   // the first day lies after the last
    };
    Problem problem = Problem::None;
    int field = -1; // the edit to focus
    double first = 0;
    double last = 0;
};

RangeCheck checkCustomRange(const RangeEdits& edits);

/// The decimal year, month and day of a date, without leading zeros, in the edits' order.
std::array<std::string, 3> dateEdits(double date);

/// Applies what the filter editor's Ok confirms: every category filter back to its root when `removeAll`, then
/// the time span (kind, first and last day are kept whatever the kind). One change signal.
void applyFilterEdit(AdvTimerFile& doc, bool removeAll, int kind, double from, double to);

} // namespace horvik::core
