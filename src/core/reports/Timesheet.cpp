/*
 * Turns the document's filtered sessions into a week-by-week timesheet and renders its cells as
 * text, CSV and page breaks. TimesheetSums::Data holds the sheet's shape and, per week, a WeekRows
 * table keyed by each session's categories cut to the chosen depths. add spreads a session over
 * the days it touches, and build flattens the weeks into heading, data, total and blank rows, then
 * sorts them by the first category column. computeTimesheet does all this in one pass, while
 * finishedTimesheetSums keeps the stopped sessions' sums so that timesheetWithRunning can copy
 * them and add only the running sessions.
 */
#include "core/reports/Timesheet.h"

#include "core/model/AdvTimerFile.h"
#include "core/model/CatSys.h"
#include "core/model/Category.h"
#include "core/model/Period.h"
#include "core/reports/CsvWriter.h"
#include "core/reports/FilteredSessions.h"
#include "core/time/DateTime.h"
#include "core/time/DateTimeFormatter.h"
#include "core/util/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace horvik::core {

namespace {

// Cuts toward zero, so a date's whole day comes from its fraction: 99.7 gives 99. For negative
// values this is not a floor, which is why week numbers go through floorDiv.
std::int64_t truncate(double v) {
    return static_cast<std::int64_t>(v);
}

// Division rounded toward minus infinity: floorDiv(-1, 7) is -1, where plain division gives 0. A
// day just before the first Sunday therefore falls in week -1 and not in week 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

// The length of the overlap of [a, b] and [s, e], or 0 when they are apart. The day [100, 101] and
// a session [99.5, 101.2] share 1, and the day [101, 102] shares 0.2.
double overlap(double a, double b, double s, double e) {
    if (a > e || b < s) {
        return 0;
    }
    return std::min(b, e) - std::max(a, s);
}

// Walks up until the depth is at most `level`, so a category already at or above that level comes
// back unchanged. Level 2 of a depth-4 category is its grandparent.
const Category* atDepth(const Category* category, int level) {
    int d = category->depth();
    const Category* c = category;
    for (; d > level; --d) {
        c = c->parent();
    }
    return c;
}

// Collects the ancestors up to the one with no parent, then reverses them, so the root is at index
// 0 and the category itself is last; a null category gives an empty path.
std::vector<const Category*> pathFromRoot(const Category* category) {
    std::vector<const Category*> path;
    for (const Category* c = category; c != nullptr; c = c->parent()) {
        path.push_back(c);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// Level by level by name (paths from the root); a shallower category first; names that compare equal by gid,
// so the order is fixed.
bool pathBefore(const std::vector<const Category*>& pa, const std::vector<const Category*>& pb) {
    // A category is never before itself, which keeps the order strict as std::sort needs.
    if (pa.back() == pb.back()) {
        return false;
    }
    const std::size_t n = std::min(pa.size(), pb.size());
    for (std::size_t i = 0; i < n; ++i) {
        // A shared ancestor ties; the first level that differs decides by name.
        if (pa[i] == pb[i]) {
            continue;
        }
        const int c = text::compareNoCase(pa[i]->name(), pb[i]->name());
        if (c != 0) {
            return c < 0;
        }
    }
    // When every common level ties by name, the shorter path, such as an ancestor, comes first.
    if (pa.size() != pb.size()) {
        return pa.size() < pb.size();
    }
    // Same depth and equal names at every level: the gid breaks the tie.
    return pa.back()->gid() < pb.back()->gid();
}

// Mixes the pointer values in order with a multiplicative step, so the same categories in another
// tree order hash differently. The final shift folds high bits into the low bits that the table's
// mask keeps.
std::size_t combinationHash(const std::vector<const Category*>& combination) {
    std::uint64_t h = 0;
    for (const Category* c : combination) {
        h = (h ^ reinterpret_cast<std::uintptr_t>(c)) * 0x9E3779B97F4A7C15ull;
    }
    return static_cast<std::size_t>(h ^ (h >> 29));
}

// One week's rows, found by their combination: open addressing over row numbers, so a lookup costs a hash of
// a few pointers and usually one comparison, with no allocation for a row that exists.
class WeekRows {
public:
    // Keeps the table at most half full: the first call grows it from 0 to 16 slots. With 8 rows
    // in 16 slots, the next lookup computes (8 + 1) * 2 = 18 > 16 and grows to 32 first, even if
    // the combination already exists.
    WeekTime& rowFor(const std::vector<const Category*>& combination) {
        if ((rows.size() + 1) * 2 > m_slots.size()) {
            grow();
        }
        const std::size_t mask = m_slots.size() - 1;
        // Linear probing from the hashed slot; slot counts are powers of two, so the mask wraps
        // the index. A free slot (-1) ends the search, and a missing combination is then appended
        // as a data row with zero days, with the slot recording its index.
        for (std::size_t i = combinationHash(combination) & mask;; i = (i + 1) & mask) {
            const std::int32_t row = m_slots[i];
            if (row < 0) {
                m_slots[i] = static_cast<std::int32_t>(rows.size());
                rows.push_back({{}, combination, WeekTime::Kind::Data});
                return rows.back();
            }
            // Compares every tree's pointer, element by element.
            if (rows[static_cast<std::size_t>(row)].categories == combination) {
                return rows[static_cast<std::size_t>(row)];
            }
        }
    }

    // Data rows in the order their combinations were first seen. The slots hold indexes into this
    // vector, so rows are only ever appended.
    std::vector<WeekTime> rows;
    // The week's sums over every combination, including rows that build later drops for being
    // under 0.1 hour.
    WeekTime totals{{}, {}, WeekTime::Kind::Total};

private:
    // Every row is placed again for the new size, starting at 16, because a row's home slot
    // depends on the mask.
    void grow() {
        m_slots.assign(std::max<std::size_t>(16, m_slots.size() * 2), -1);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            std::size_t i = combinationHash(rows[r].categories) & mask;
            while (m_slots[i] >= 0) {
                i = (i + 1) & mask;
            }
            m_slots[i] = static_cast<std::int32_t>(r);
        }
    }

    std::vector<std::int32_t> m_slots;
};

} // namespace

double WeekTime::sum() const {
    double s = 0;
    for (double d : days) {
        s += d;
    }
    return s;
}

// Counts the recorded positions strictly below the row: the heading row at weekPositions[w] has
// exactly w entries before it, so it gets week w.
int Timesheet::weekOf(std::size_t row) const {
    return static_cast<int>(
        std::count_if(weekPositions.begin(), weekPositions.end(), [row](std::size_t p) { return p < row; }));
}

// The whole day plus 1, minus the weekday number: with a weekday() of 1 the date's own day comes
// back, and with 3 the day two earlier.
int firstSundayOf(double date) {
    return static_cast<int>(truncate(date)) + 1 - weekday(date);
}

struct TimesheetSums::Data {
    Timesheet sheet; // its shape: the depths, the shown trees and the weeks
    std::vector<WeekRows> weeks;
    std::vector<const Category*> combination; // room for one session's categories

    // Trees past the end of `detail` get depth 0, extra entries are dropped and negative depths
    // become 0. A weekCount below 1 still gives one week.
    Data(const AdvTimerFile& doc, std::vector<int> detail, double date, int weekCount) {
        detail.resize(doc.systemCount(), 0);
        for (int& level : detail) {
            level = std::max(level, 0);
        }
        sheet.detail = std::move(detail);
        for (std::size_t i = 0; i < sheet.detail.size(); ++i) {
            if (sheet.detail[i] > 0) {
                sheet.shownTrees.push_back(i);
            }
        }
        sheet.firstSunday = firstSundayOf(date);
        sheet.weeks = std::max(weekCount, 1);
        weeks.resize(static_cast<std::size_t>(sheet.weeks));
        // One slot per tree, reused by every add, so working out a combination allocates nothing.
        combination.resize(sheet.detail.size());
    }

    // A session's combination is worked out once, however many weeks it touches.
    void add(const Period* s, double now) {
        const double start = s->start();
        const double stop = s->effectiveStop(now);
        // The week indexes of the first and last day the session touches, counted from the first
        // Sunday.
        const std::int64_t from = floorDiv(truncate(start) - sheet.firstSunday, 7);
        const std::int64_t to = floorDiv(truncate(stop) - sheet.firstSunday, 7);
        // Skips a session that stops before it starts, or that lies wholly before or after the
        // sheet's weeks.
        if (stop < start || to < 0 || from >= sheet.weeks) {
            return;
        }
        for (std::size_t i = 0; i < sheet.detail.size(); ++i) {
            const Category* c = s->categoryOf(i);
            // A tree with no category for this session keeps a null entry; it sorts first and
            // prints empty.
            combination[i] = c == nullptr ? nullptr : atDepth(c, sheet.detail[i]);
        }
        // Only the weeks inside the sheet, so a session that starts before the first Sunday still
        // counts from week 0.
        for (std::int64_t w = std::max<std::int64_t>(from, 0); w <= std::min<std::int64_t>(to, sheet.weeks - 1); ++w) {
            WeekRows& week = weeks[static_cast<std::size_t>(w)];
            WeekTime& row = week.rowFor(combination);
            const double weekStart = sheet.firstSunday + 7.0 * static_cast<double>(w);
            // For a firstSunday of 100 and a session from 99.5 to 101.2, week 0 gets first =
            // max(0, -1) = 0 and last = min(6, 1) = 1. Day 0 then gets 1 and day 1 gets 0.2.
            const int first = std::max(0, static_cast<int>(truncate(start) - static_cast<std::int64_t>(weekStart)));
            const int last = std::min(6, static_cast<int>(truncate(stop) - static_cast<std::int64_t>(weekStart)));
            // Only the days the session touches; the others would add nothing.
            for (int d = first; d <= last; ++d) {
                const double amount = overlap(weekStart + d, weekStart + d + 1, start, stop);
                // The same amount goes to the row and to the week's total.
                row.days[static_cast<std::size_t>(d)] += amount;
                week.totals.days[static_cast<std::size_t>(d)] += amount;
            }
        }
    }

    // Consumes the sums: each week's heading, its rows of at least 0.1 hour, its total and a blank row, then
    // the grand total.
    Timesheet build() && {
        // Moving the sheet out leaves this Data unusable, which is why build takes an rvalue this.
        Timesheet out = std::move(sheet);
        for (WeekRows& week : weeks) {
            out.weekPositions.push_back(out.rows.size());
            out.rows.push_back({{}, {}, WeekTime::Kind::Heading});
            for (WeekTime& row : week.rows) {
                // The sum in days times 240 is tenths of an hour. For example, 0.004 days gives
                // 0.96, which truncates to 0, so that row is dropped.
                if (truncate(row.sum() * 24 * 10) != 0) {
                    out.rows.push_back(std::move(row));
                }
            }
            // The total row is copied, not moved, because its days feed the grand total just
            // below.
            out.rows.push_back(week.totals);
            out.rows.push_back({{}, {}, WeekTime::Kind::Blank});
            for (std::size_t d = 0; d < 7; ++d) {
                out.grandTotals[d] += week.totals.days[d];
            }
        }
        // The grand total's position ends weekPositions, so the week loop in sortTimesheet stops
        // before it.
        out.weekPositions.push_back(out.rows.size());
        out.rows.push_back({out.grandTotals, {}, WeekTime::Kind::Total});
        // Orders rows by the first shown category column; with no shown trees this changes
        // nothing.
        sortTimesheet(out, 0);
        return out;
    }
};

TimesheetSums::TimesheetSums() = default;
TimesheetSums::~TimesheetSums() = default;
// Copies the sums deeply, so a copy can take running sessions without changing the original; an
// empty source stays empty.
TimesheetSums::TimesheetSums(const TimesheetSums& other)
    : m_data(other.m_data ? std::make_unique<Data>(*other.m_data) : nullptr) {}
TimesheetSums& TimesheetSums::operator=(const TimesheetSums& other) {
    if (this != &other) {
        m_data = other.m_data ? std::make_unique<Data>(*other.m_data) : nullptr;
    }
    return *this;
}
TimesheetSums::TimesheetSums(TimesheetSums&& other) noexcept = default;
TimesheetSums& TimesheetSums::operator=(TimesheetSums&& other) noexcept = default;

// Each session the filtered walk visits is added with `now`, which bounds a running one.
Timesheet computeTimesheet(const AdvTimerFile& doc, std::vector<int> detail, double date, int weeks, double now) {
    TimesheetSums::Data data(doc, std::move(detail), date, weeks);
    forEachFilteredSession(doc, [&](const Period* s) { data.add(s, now); });
    return std::move(data).build();
}

TimesheetSums finishedTimesheetSums(const AdvTimerFile& doc, std::vector<int> detail, double date, int weeks) {
    TimesheetSums sums;
    sums.m_data = std::make_unique<TimesheetSums::Data>(doc, std::move(detail), date, weeks);
    // Only stopped sessions go in; timesheetWithRunning adds the running ones to a copy of these
    // sums.
    for (const Period* s : doc.filteredSessions()) {
        if (s->stopped()) {
            sums.m_data->add(s, 0);
        }
    }
    return sums;
}

Timesheet timesheetWithRunning(const TimesheetSums& finished, const AdvTimerFile& doc, double now) {
    // Sums that were default-built or moved from give an empty sheet.
    if (!finished.m_data) {
        return {};
    }
    // Works on a copy, so the finished sums can serve the next refresh as well.
    TimesheetSums::Data data(*finished.m_data);
    // The same running sessions the filtered walk visits: every one the filter lets through now.
    for (const Period* s : doc.runningSessions()) {
        if (!s->deleted() && s->seq != 0 && doc.passesSessionFilter(s)) {
            data.add(s, now);
        }
    }
    return std::move(data).build();
}

void sortTimesheet(Timesheet& sheet, std::size_t column) {
    // A column past the shown trees leaves the sheet as it is.
    if (column >= sheet.shownTrees.size()) {
        return;
    }
    const std::size_t tree = sheet.shownTrees[column];
    const auto isData = [](const WeekTime& r) { return r.kind == WeekTime::Kind::Data; };

    // The order depends on the row's category alone: the few distinct categories are put in order once, by
    // their paths, and the rows then sort by that rank.
    std::vector<const Category*> distinct;
    for (const WeekTime& row : sheet.rows) {
        if (isData(row)) {
            distinct.push_back(row.categories[tree]);
        }
    }
    // Sorting by pointer value only serves to drop duplicates; the real order comes from the path
    // sort below.
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::vector<std::pair<std::vector<const Category*>, const Category*>> paths;
    for (const Category* c : distinct) {
        paths.emplace_back(pathFromRoot(c), c);
    }
    // A null category has an empty path, which is how the check below finds rows without a
    // category.
    std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) {
        // A row without a category in this tree goes first.
        if (a.first.empty() || b.first.empty()) {
            return a.first.empty() && !b.first.empty();
        }
        return pathBefore(a.first, b.first);
    });
    std::unordered_map<const Category*, std::size_t> rank;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        rank.emplace(paths[i].second, i);
    }

    std::vector<std::pair<std::size_t, WeekTime>> keyed;
    // Walks each week from its heading to its total; the last entry of weekPositions is the grand
    // total, which has no data rows after it.
    for (std::size_t w = 0; w + 1 < sheet.weekPositions.size(); ++w) {
        const auto first = sheet.rows.begin() + static_cast<std::ptrdiff_t>(sheet.weekPositions[w] + 1);
        // A week's data rows run from just after its heading to the first row that is not data,
        // which is the week's total.
        const auto last = std::find_if_not(first, sheet.rows.end(), isData);
        keyed.clear();
        for (auto it = first; it != last; ++it) {
            keyed.emplace_back(rank.at(it->categories[tree]), std::move(*it));
        }
        // The sort is stable, so rows with the same category in this tree keep their earlier
        // relative order.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        auto out = first;
        for (auto& [place, row] : keyed) {
            *out++ = std::move(row);
        }
    }
}

std::string categoryPathText(const Category* category) {
    if (category == nullptr) {
        return {};
    }
    if (category->isRoot()) {
        return category->name();
    }
    std::string text;
    const std::vector<const Category*> path = pathFromRoot(category);
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (i > 1) {
            text += " \\ ";
        }
        text += path[i]->name();
    }
    return text;
}

std::string hoursText(double days, char decimalSeparator) {
    const double hours = days * 24;
    // Tenths of an hour are truncated, so 0.09 hour gives an empty text. Above that, std::to_chars
    // rounds to one decimal, and 0.3125 days reads "7.5".
    if (truncate(hours * 10) == 0) {
        return {};
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, hours, std::chars_format::fixed, 1);
    std::string text(buffer, result.ptr);
    // Only the '.' that std::to_chars writes is replaced.
    std::replace(text.begin(), text.end(), '.', decimalSeparator);
    return text;
}

std::string pathTailThatFits(const std::string& path, const std::function<int(const std::string&)>& width,
                             int available) {
    static const std::string kSeparator = " \\ ";
    std::size_t from = 0;
    while (width(path.substr(from)) > available) {
        const std::size_t next = path.find(kSeparator, from);
        if (next == std::string::npos) {
            break;
        }
        from = next + kSeparator.size();
    }
    return path.substr(from);
}

std::vector<std::size_t> pageStarts(std::size_t rows, int firstPageLines, int linesPerPage) {
    std::vector<std::size_t> starts{0};
    // Counts below 1 become 1, so the loop always moves on. With 10 rows, 4 on the first page and
    // 3 on each after, pages start at 0, 4 and 7.
    std::size_t onPage = static_cast<std::size_t>(std::max(1, firstPageLines));
    for (std::size_t row = 0; row < rows;) {
        row += onPage;
        if (row < rows) {
            starts.push_back(row);
        }
        onPage = static_cast<std::size_t>(std::max(1, linesPerPage));
    }
    return starts;
}

std::string periodText(int firstDay, int lastDay, const DateTimeFormatter& dates, const SheetTranslate& translate) {
    return dates.shortDate(firstDay) + " " + translate("untilIncl") + " " + dates.shortDate(lastDay);
}

// Keeps references to the document, the sheet and the formatter, which must outlive this object;
// the translator and the weekday names are held as its own members.
TimesheetTexts::TimesheetTexts(const AdvTimerFile& doc, const Timesheet& sheet, const DateTimeFormatter& dates,
                               SheetTranslate translate, std::array<std::string, 7> weekdayNames, char decimalSeparator)
    : m_doc(doc), m_sheet(sheet), m_dates(dates), m_translate(std::move(translate)),
      m_weekdays(std::move(weekdayNames)), m_decimal(decimalSeparator) {}

std::string TimesheetTexts::heading(std::size_t column) const {
    // With k category columns, columns k to k + 6 are Sunday to Saturday, and every column from k
    // + 7 on reads "Total".
    const std::size_t k = m_sheet.shownTrees.size();
    if (column < k) {
        return m_doc.systems()[m_sheet.shownTrees[column]]->name();
    }
    if (column < k + 7) {
        return m_weekdays[column - k];
    }
    return m_translate("Total");
}

std::string TimesheetTexts::weekText(std::size_t row) const {
    const int first = m_sheet.firstSunday + 7 * (m_sheet.weekOf(row));
    return periodText(first, first + 6, m_dates, m_translate);
}

std::string TimesheetTexts::cell(std::size_t row, std::size_t column) const {
    const WeekTime& r = m_sheet.rows[row];
    const std::size_t k = m_sheet.shownTrees.size();
    // A heading row shows its period only in column 0, and a blank row shows nothing.
    switch (r.kind) {
    case WeekTime::Kind::Heading:
        return column == 0 ? weekText(row) : std::string();
    case WeekTime::Kind::Blank:
        return {};
    case WeekTime::Kind::Total:
    case WeekTime::Kind::Data:
        break;
    }
    if (column < k) {
        // A total row reads "Total" in every category column.
        if (r.kind == WeekTime::Kind::Total) {
            return m_translate("Total");
        }
        return categoryPathText(r.categories[m_sheet.shownTrees[column]]);
    }
    if (column < k + 7) {
        return hoursText(r.days[column - k], m_decimal);
    }
    // Column k + 7 is the row's sum over the week.
    return hoursText(r.sum(), m_decimal);
}

std::string TimesheetTexts::csv(const std::vector<bool>& included) const {
    // An empty mask writes every column; a mask shorter than the column count leaves out the
    // columns past its end.
    const auto use = [&](std::size_t c) { return included.empty() || (c < included.size() && included[c]); };
    CsvWriter out;
    for (std::size_t c = 0; c < columnCount(); ++c) {
        if (use(c)) {
            out.field(heading(c));
        }
    }
    out.endLine();
    for (std::size_t row = 0; row < m_sheet.rows.size(); ++row) {
        bool firstField = true;
        for (std::size_t c = 0; c < columnCount(); ++c) {
            if (!use(c)) {
                continue;
            }
            // A heading row's period goes into the first written column, whichever that is.
            if (m_sheet.rows[row].kind == WeekTime::Kind::Heading) {
                out.field(firstField ? weekText(row) : std::string());
            } else {
                out.field(cell(row, c));
            }
            firstField = false;
        }
        out.endLine();
    }
    return out.text();
}

std::string TimesheetTexts::fileName() const {
    std::string title = m_translate("views.Timesheet");
    const std::string filter = m_doc.filterText();
    if (!filter.empty()) {
        title += " " + filter;
    }
    title += " " + periodText(m_sheet.firstSunday, m_sheet.lastDay(), m_dates, m_translate);
    // Blanks and slashes become underscores first; colons become blanks only afterwards, so those
    // blanks stay in the name.
    std::replace(title.begin(), title.end(), ' ', '_');
    std::replace(title.begin(), title.end(), '/', '_');
    std::replace(title.begin(), title.end(), ':', ' ');
    return title + ".csv";
}

} // namespace horvik::core
