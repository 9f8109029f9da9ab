/*
 * Builds the calendar's day cells and tracks where the calendar stands. calendarDays collects each
 * filtered session's overlap with the days in range and the open to-do items due on them, then
 * gives overlapping sessions separate lanes. followRunning updates only the running entries while
 * the day is unchanged and otherwise asks for a rebuild. CalendarGrid keeps the first day shown
 * and the selected cell, from which every cell's date follows.
 */
#include "core/reports/Calendar.h"

#include "core/model/AdvTimerFile.h"
#include "core/model/Plan.h"
#include "core/reports/FilteredSessions.h"
#include "core/time/DateTime.h"

#include <algorithm>
#include <charconv>

namespace horvik::core {

namespace {

// Sessions overlapping by less than this share a lane: a stop typed as 10:00 against a start of 9:59:30 is
// the same moment to the user.
constexpr double kLaneOverlap = 59.999 / 86400.0;

// For a session from 9:00 to 10:00 and one from 9:59:30, the later start plus the margin falls
// after 10:00, so they share a lane.
bool overlaps(const CalEntry& a, const CalEntry& b) {
    return a.start + kLaneOverlap <= b.stop && b.start + kLaneOverlap <= a.stop;
}

int dayOfMonth(int day) {
    return decodeDateTime(day).day;
}

} // namespace

int CalDay::laneCount() const {
    int lanes = 0;
    for (const CalEntry& e : sessions) {
        lanes = std::max(lanes, e.lane + 1);
    }
    return lanes;
}

void assignLanes(std::vector<CalEntry>& entries) {
    std::vector<bool> taken;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Entry i has at most i earlier neighbours, so i + 1 slots always leave one free and the
        // search below finds it.
        taken.assign(i + 1, false);
        for (std::size_t j = 0; j < i; ++j) {
            const auto lane = static_cast<std::size_t>(entries[j].lane);
            if (lane < taken.size() && overlaps(entries[i], entries[j])) {
                taken[lane] = true;
            }
        }
        // Example: A 9 to 11, B 10 to 12 and C 11:30 to 13 get lanes 0, 1 and 0, since C overlaps
        // B but not A.
        entries[i].lane = static_cast<int>(std::find(taken.begin(), taken.end(), false) - taken.begin());
    }
}

std::vector<CalDay> calendarDays(const AdvTimerFile& doc, int firstDay, int count, CalendarContents contents) {
    std::vector<CalDay> days(static_cast<std::size_t>(std::max(count, 0)));
    if (days.empty()) {
        return days;
    }
    const int lastDay = firstDay + count - 1;
    if (contents.items) {
        for (const Plan* item : doc.items()) {
            // Completed items, items with a due date of 0 and items failing the to-do filter are
            // left out.
            if (item->isCompleted() || item->dueDate == 0 || !doc.passesTodoFilter(item)) {
                continue;
            }
            const int d = dayNumber(item->dueDate);
            if (d >= firstDay && d <= lastDay) {
                days[static_cast<std::size_t>(d - firstDay)].items.push_back(item);
            }
        }
    }
    if (contents.sessions) {
        const double now = doc.now();
        forEachFilteredSession(doc, [&](const Period* s) {
            const double start = s->start();
            const double stop = s->effectiveStop(now);
            if (stop < start) {
                return;
            }
            // Only the days on screen are visited, however many years the session spans.
            const int from = std::max(dayNumber(start), firstDay);
            const int to = std::min(dayNumber(stop), lastDay);
            for (int t = from; t <= to; ++t) {
                CalDay& day = days[static_cast<std::size_t>(t - firstDay)];
                // The overlap with [t, t + 1]: a session from 10.75 to 11.25 adds 0.25 to day 10
                // and 0.25 to day 11, while both entries hold the whole session.
                day.total += std::min<double>(t + 1, stop) - std::max<double>(t, start);
                day.sessions.push_back({s, start, stop, 0});
            }
        });
        for (CalDay& day : days) {
            assignLanes(day.sessions);
        }
    }
    return days;
}

bool followRunning(const AdvTimerFile& doc, std::vector<CalDay>& days, int firstDay, double computedAt) {
    const double now = doc.now();
    const int today = dayNumber(now);
    // A new day since the computation changes more than the running entries, so the caller must
    // rebuild.
    if (today != dayNumber(computedAt)) {
        return false;
    }
    const int lastDay = firstDay + static_cast<int>(days.size()) - 1;
    // Each running session that calendarDays would show must have exactly one entry on each of its days in range.
    for (const Period* s : doc.runningSessions()) {
        if (s->deleted() || s->effectiveStop(now) < s->start()) {
            continue;
        }
        const int from = std::max(dayNumber(s->start()), firstDay);
        const int to = std::min(today, lastDay);
        std::size_t found = 0;
        for (const CalDay& day : days) {
            found += static_cast<std::size_t>(std::count_if(day.sessions.begin(), day.sessions.end(),
                                                            [s](const CalEntry& e) { return e.session == s; }));
        }
        // Example: days 100 to 106 shown, a session running since day 98, today 103: four entries
        // are expected. Zero entries is accepted only for a session failing the filter.
        const std::size_t expected = from <= to ? static_cast<std::size_t>(to - from + 1) : 0;
        if (found != expected && (found != 0 || doc.passesSessionFilter(s))) {
            return false;
        }
    }
    for (std::size_t i = 0; i < days.size(); ++i) {
        CalDay& day = days[i];
        bool running = false;
        // Only entries of sessions not yet stopped get the new end; the others keep what
        // calendarDays gave them.
        for (CalEntry& entry : day.sessions) {
            if (!entry.session->stopped()) {
                entry.stop = entry.session->effectiveStop(now);
                running = true;
            }
        }
        if (!running) {
            continue;
        }
        // Summed in the same order as calendarDays sums, so the totals come out the same to the last bit.
        const int t = firstDay + static_cast<int>(i);
        day.total = 0;
        for (const CalEntry& entry : day.sessions) {
            day.total += std::min<double>(t + 1, entry.stop) - std::max<double>(t, entry.start);
        }
        // A longer bar may now overlap later entries, so the day's lanes are assigned again.
        assignLanes(day.sessions);
    }
    return true;
}

std::string dayTotalText(double days) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, days * 24, std::chars_format::fixed, 1);
    return std::string(buffer, result.ptr) + "h";
}

// --- CalendarGrid -------------------------------------------------------------------------------------------

CalendarGrid::CalendarGrid(double today, int rows) : m_rows(std::max(rows, 2)) {
    goToBottom(today);
}

int CalendarGrid::cellDate(int row, int column) const {
    if (row < 1 || column < 1) {
        return 0;
    }
    return m_firstDay + (row - 1) * 7 + (column - 1);
}

void CalendarGrid::select(int row, int column) {
    // Row 0 and column 0 are headings, so the selection stays within rows 1 to m_rows - 1 and
    // columns 1 to 7.
    m_row = std::clamp(row, 1, m_rows - 1);
    m_column = std::clamp(column, 1, 7);
}

void CalendarGrid::goToCentred(double date) {
    const int h = (m_rows - 1) / 2;
    // weekday gives the column, so day - weekday + 1 is the first day of the date's week; h weeks
    // earlier puts the date in row h + 1 (row 3 with 6 rows).
    m_firstDay = dayNumber(date) - weekday(date) - 7 * h + 1;
    select(h + 1, weekday(date));
}

void CalendarGrid::goToBottom(double date) {
    // Equal to (day - weekday + 1) - 7 x (m_rows - 2), which makes the date's week the last row.
    m_firstDay = dayNumber(date) - weekday(date) - 7 * m_rows + 15;
    select(m_rows - 1, weekday(date));
}

void CalendarGrid::scroll(int days) {
    m_firstDay += days;
}

void CalendarGrid::stepMonth(bool forward) {
    const int date = selectedDate();
    const int sign = forward ? 1 : -1;
    // 15 January forward finds 15 February at 31 days; 31 January finds no match and goes 30 days
    // on.
    for (int i = 28; i <= 31; ++i) {
        if (dayOfMonth(date + sign * i) == dayOfMonth(date)) {
            goToCentred(date + sign * i);
            return;
        }
    }
    goToCentred(date + sign * 30);
}

int CalendarGrid::key(Key key) {
    const int last = m_rows - 1;
    int scrolled = 0;
    switch (key) {
    case Key::Left:
        if (m_column > 1) {
            --m_column;
        } else if (m_row > 1) {
            select(m_row - 1, 7);
        } else {
            m_column = 7;
            scrolled = -7;
        }
        break;
    case Key::Right:
        if (m_column < 7) {
            ++m_column;
        } else if (m_row < last) {
            select(m_row + 1, 1);
        } else {
            m_column = 1;
            scrolled = 7;
        }
        break;
    case Key::Up:
        if (m_row > 1) {
            --m_row;
        } else {
            scrolled = -7;
        }
        break;
    case Key::Down:
        if (m_row < last) {
            ++m_row;
        } else {
            scrolled = 7;
        }
        break;
    case Key::PageUp:
        // A page counts the heading row too: one week more than the weeks on screen.
        if (m_row > 1) {
            m_row = 1;
        } else {
            scrolled = -7 * m_rows;
        }
        break;
    case Key::PageDown:
        if (m_row < last) {
            m_row = last;
        } else {
            scrolled = 7 * m_rows;
        }
        break;
    }
    scroll(scrolled);
    return scrolled;
}

void CalendarGrid::setRows(int rows) {
    rows = std::max(rows, 2);
    if (rows == m_rows) {
        return;
    }
    // From row 5 of 6 to 11 rows, kept = 55 / 6 = 9, and the first day moves 28 days back so the
    // selected date stays.
    const int kept = std::clamp(rows * m_row / m_rows, 1, rows - 1);
    m_firstDay += (m_row - kept) * 7;
    m_row = kept;
    m_rows = rows;
}

int calendarRowsFor(int clientHeight, int headingHeight, int rowHeight) {
    // A non-positive row height would divide by zero, so the smallest grid is returned.
    if (rowHeight <= 0) {
        return 2;
    }
    return std::max((clientHeight - headingHeight) / rowHeight + 1, 2);
}

std::vector<int> calendarColumnWidths(int clientWidth, int headingWidth) {
    std::vector<int> widths = {headingWidth};
    // Dividing what is left by the columns left hands the remainder to later columns: 670 pixels
    // give 95, 95, 96, 96, 96, 96, 96.
    int rest = std::max(clientWidth - 10 - headingWidth, 0);
    for (int left = 7; left > 0; --left) {
        widths.push_back(rest / left);
        rest -= widths.back();
    }
    return widths;
}

} // namespace horvik::core
