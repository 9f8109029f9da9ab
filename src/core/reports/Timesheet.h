#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace horvik::core {

class AdvTimerFile;
class Category;
class DateTimeFormatter;

/// One row of a timesheet: hours per weekday (Sunday first) for one combination of categories.
struct WeekTime {
    enum class Kind { Heading = 0, Data = 1, Total = 2, Blank = 3 };

    std::array<double, 7> days{};
    /// One category per tree, in the document's tree order (data rows only).
    std::vector<const Category*> categories;
    Kind kind = Kind::Data;

    double sum() const;
};

/// Week by week, the time of every combination of categories at the chosen depth per tree.
struct Timesheet {
    /// The depth per tree down to which categories are told apart (0: the tree does not split rows).
    std::vector<int> detail;
    /// The trees with a depth above 0: one category column each.
    std::vector<std::size_t> shownTrees;
    int firstSunday = 0;
    int weeks = 1;
    std::vector<WeekTime> rows;
    /// The row of every week's heading, then the row of the grand total.
    std::vector<std::size_t> weekPositions;
    std::array<double, 7> grandTotals{};

    int lastDay() const { return firstSunday + 7 * weeks - 1; }
    /// The week a row belongs to.
    int weekOf(std::size_t row) const;
};

/// The Sunday of the week a date lies in.
int firstSundayOf(double date);

/// Builds the sheet from the sessions that pass the document's filter; a running one counts up to `now`.
/// A negative depth counts as 0. A combination with less than 0.1 hour in a week gets no row of its own, but
/// its time stays in the week's total and the grand total.
Timesheet computeTimesheet(const AdvTimerFile& doc, std::vector<int> detail, double date, int weeks, double now);

/// A sheet's sums over its finished sessions: they hold until the document changes, so a window that shows
/// the sheet while a session runs adds only the running sessions on each refresh.
class TimesheetSums {
public:
    TimesheetSums();
    ~TimesheetSums();
    TimesheetSums(const TimesheetSums& other);
    TimesheetSums& operator=(const TimesheetSums& other);
    TimesheetSums(TimesheetSums&& other) noexcept;
    TimesheetSums& operator=(TimesheetSums&& other) noexcept;

    struct Data;

private:
    friend TimesheetSums finishedTimesheetSums(const AdvTimerFile&, std::vector<int>, double, int);
    friend Timesheet timesheetWithRunning(const TimesheetSums&, const AdvTimerFile&, double);
    std::unique_ptr<Data> m_data;
};

TimesheetSums finishedTimesheetSums(const AdvTimerFile& doc, std::vector<int> detail, double date, int weeks);
/// The sheet computeTimesheet gives: the finished sums and the running sessions up to `now`.
Timesheet timesheetWithRunning(const TimesheetSums& finished, const AdvTimerFile& doc, double now);

/// Sorts each week's data rows by their category in the tree of category column `column`: level by level
/// from the top by name, case-insensitively, a shallower category before its descendants.
void sortTimesheet(Timesheet& sheet, std::size_t column);

/// "A \ B \ C": the names below the root down to the category; the root's own name for the root.
std::string categoryPathText(const Category* category);

/// Hours with one decimal ("7.5"); empty below 0.1 hour.
std::string hoursText(double days, char decimalSeparator = '.');

using SheetTranslate = std::function<std::string(const std::string& key)>;

/// "first to last" in short dates.
std::string periodText(int firstDay, int lastDay, const DateTimeFormatter& dates, const SheetTranslate& translate);

/// The longest tail of a category path ("A \ B \ C") whose width fits; the last name is always kept.
std::string pathTailThatFits(const std::string& path, const std::function<int(const std::string&)>& width,
                             int available);

/// The first row of every printed page: the first page holds `firstPageLines` rows (the column headings take
/// a line of it), the others `linesPerPage`; at least one row goes on every page.
std::vector<std::size_t> pageStarts(std::size_t rows, int firstPageLines, int linesPerPage);

/// What a sheet's cells read, column by column: the category columns, Sunday to Saturday, "Total".
class TimesheetTexts {
public:
    TimesheetTexts(const AdvTimerFile& doc, const Timesheet& sheet, const DateTimeFormatter& dates,
                   SheetTranslate translate, std::array<std::string, 7> weekdayNames, char decimalSeparator = '.');

    std::size_t columnCount() const { return m_sheet.shownTrees.size() + 8; }
    bool isCategoryColumn(std::size_t column) const { return column < m_sheet.shownTrees.size(); }
    std::string heading(std::size_t column) const;
    /// A cell's full text (a category cell holds the whole path; a heading row's text is in column 0).
    std::string cell(std::size_t row, std::size_t column) const;
    /// The period of the heading row's week.
    std::string weekText(std::size_t row) const;

    /// The CSV of the sheet with the columns that `included` marks (all when it is empty).
    std::string csv(const std::vector<bool>& included = {}) const;
    /// The export's default file name: title, filter, period, made safe as one name.
    std::string fileName() const;

private:
    const AdvTimerFile& m_doc;
    const Timesheet& m_sheet;
    const DateTimeFormatter& m_dates;
    SheetTranslate m_translate;
    std::array<std::string, 7> m_weekdays;
    char m_decimal;
};

} // namespace horvik::core
