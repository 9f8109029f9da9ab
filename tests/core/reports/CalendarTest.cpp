/*
 * Checks the calendar report and grid. calendarDays cuts each session to the days shown, ends
 * running sessions at the clock, skips backward ones, and sums each day's total as a fraction of a
 * day. It places overlapping sessions in lanes through assignLanes and, when asked, adds open
 * items on their due day. followRunning brings days computed earlier up to the clock and returns
 * false when only computing again would be right. CalendarGrid shows week rows below a row 0 with
 * no dates, in columns from Sunday after a column 0 with no dates, and scrolls its first day when
 * a key or month step would move the selection out.
 */
#include "../lists/TreeFixture.h"

#include "core/model/Plan.h"
#include "core/reports/Calendar.h"
#include "core/time/DateTime.h"

using namespace horvik::core;
using horvik::core::testing::TreeTest;

namespace {

// All dates here are in 2024, with month and day given first.
double at(int month, int day, int hour, int minute = 0, int second = 0) {
    return encodeDateTime({2024, month, day, hour, minute, second, 0});
}

// The day number of a date, as the grid and calendarDays take it.
int dayOf(int month, int day) {
    return dayNumber(at(month, day, 0));
}

class CalendarTest : public TreeTest {
protected:
    // The clock stands at noon on Thursday 14 March.
    CalendarTest() { clock.set(at(3, 14, 12)); }

    // A stop of 0 leaves the session running; its categories are alpha and call.
    Period* add(double start, double stop) {
        Period* s = d.newSession(start, {alpha, call});
        if (stop > 0) {
            s->setStopRaw(stop);
        }
        d.addSession(s);
        return s;
    }
    // An item on alpha and call with the given due date; a due date of 0 means none.
    Plan* item(double due, bool completed = false) {
        Plan* p = d.newItem({alpha, call});
        p->dueDate = due;
        p->completed = completed ? 1 : 0;
        d.addItem(p);
        return p;
    }
};

TEST_F(CalendarTest, SessionAcrossMidnightCountsOnBothDaysAndNothingOutsideTheRange) {
    const Period* night = add(at(3, 10, 23), at(3, 11, 1));
    add(at(3, 20, 9), at(3, 20, 10)); // after the range
    // Two days from 10 March: the session from 23:00 to 01:00 gives one hour on each, and the one
    // on the 20th lies outside.
    const auto days = calendarDays(d, dayOf(3, 10), 2, {});
    ASSERT_EQ(days.size(), 2U);
    for (const CalDay& day : days) {
        EXPECT_NEAR(day.total * 24, 1.0, 1e-9);
        ASSERT_EQ(day.sessions.size(), 1U);
        EXPECT_EQ(day.sessions[0].session, night);
        EXPECT_EQ(dayTotalText(day.total), "1.0h");
    }
    // dayTotalText shows hours with one decimal, including for zero.
    EXPECT_EQ(dayTotalText(0), "0.0h");
    EXPECT_EQ(dayTotalText(7.5 / 24), "7.5h");
}

TEST_F(CalendarTest, RunningSessionEndsNowAndBackwardSessionsAreSkipped) {
    add(at(3, 14, 10), 0);             // running: two hours until the clock's noon
    add(at(3, 14, 9), at(3, 14, 8));   // stop before start
    add(at(3, 14, 11), at(3, 13, 11)); // stop a day before start
    // Over three days from the 13th, only the running session shows, on the 14th, from 10:00 to
    // the clock's noon; both backward sessions are left out.
    const auto days = calendarDays(d, dayOf(3, 13), 3, {});
    EXPECT_TRUE(days[0].sessions.empty());
    ASSERT_EQ(days[1].sessions.size(), 1U);
    EXPECT_NEAR(days[1].total * 24, 2.0, 1e-6);
    EXPECT_DOUBLE_EQ(days[1].sessions[0].stop, at(3, 14, 12));
    EXPECT_TRUE(days[2].sessions.empty());
    EXPECT_EQ(days[2].total, 0);
}

TEST_F(CalendarTest, FollowingTheClockGivesWhatComputingAgainGivesUntilANewDayBegins) {
    add(at(3, 14, 10), 0);             // running since ten
    add(at(3, 14, 13), at(3, 14, 14)); // overlaps the running one from one o'clock: the lanes change
    add(at(3, 13, 22), at(3, 14, 1));  // across midnight
    // computedAt is when days was computed, and followRunning measures the days against it.
    const double computedAt = clock.now();
    auto days = calendarDays(d, dayOf(3, 13), 3, {});
    clock.set(at(3, 14, 13, 30));
    // At 13:30 the running session has reached the 13:00 session, so following must give the same
    // stops and lanes as computing again.
    ASSERT_TRUE(followRunning(d, days, dayOf(3, 13), computedAt));
    const auto again = calendarDays(d, dayOf(3, 13), 3, {});
    for (std::size_t i = 0; i < days.size(); ++i) {
        EXPECT_EQ(days[i].total, again[i].total) << "day " << i;
        ASSERT_EQ(days[i].sessions.size(), again[i].sessions.size());
        for (std::size_t j = 0; j < days[i].sessions.size(); ++j) {
            EXPECT_EQ(days[i].sessions[j].stop, again[i].sessions[j].stop);
            EXPECT_EQ(days[i].sessions[j].lane, again[i].sessions[j].lane);
        }
    }
    // On the 14th the overlap puts the two sessions in two lanes.
    EXPECT_EQ(days[1].laneCount(), 2);

    // A session running now that the days lack, and the next day: only computing again is right.
    const auto before = days;
    Period* late = add(at(3, 14, 13, 20), 0);
    // The late running session is not in days, so following refuses; once it is deleted, following
    // works again.
    EXPECT_FALSE(followRunning(d, days, dayOf(3, 13), computedAt));
    d.deleteSessions({late});
    EXPECT_TRUE(followRunning(d, days, dayOf(3, 13), computedAt));
    clock.set(at(3, 15, 0, 30));
    // At 00:30 on the 15th a new day has begun since computedAt, so following refuses and leaves
    // days as they were.
    EXPECT_FALSE(followRunning(d, days, dayOf(3, 13), computedAt));
    EXPECT_EQ(days[1].total, before[1].total);
}

TEST_F(CalendarTest, FollowingTheClockLeavesOutARunningSessionTheFilterHides) {
    add(at(3, 14, 10), 0);
    d.setFilterCategory(projects, beta);
    const double computedAt = clock.now();
    auto days = calendarDays(d, dayOf(3, 14), 1, {});
    clock.set(at(3, 14, 13));
    // The filter hides the running session, so following adds nothing for it.
    EXPECT_TRUE(followRunning(d, days, dayOf(3, 14), computedAt));
    EXPECT_TRUE(days[0].sessions.empty());
}

TEST_F(CalendarTest, DecadesLongSessionOnlyTouchesTheDaysShown) {
    // A session from 1900 to 2100 fills every shown day with a total of 1.0 and appears once per
    // day.
    add(encodeDateTime({1900, 1, 1, 0, 0, 0, 0}), encodeDateTime({2100, 1, 1, 0, 0, 0, 0}));
    const auto days = calendarDays(d, dayOf(3, 1), 35, {});
    ASSERT_EQ(days.size(), 35U);
    for (const CalDay& day : days) {
        EXPECT_DOUBLE_EQ(day.total, 1.0);
        EXPECT_EQ(day.sessions.size(), 1U);
    }
}

TEST_F(CalendarTest, SessionsFollowTheDocumentFilter) {
    add(at(3, 10, 9), at(3, 10, 10));
    d.setFilterCategory(projects, beta);
    // The filter on beta hides the session on alpha.
    EXPECT_TRUE(calendarDays(d, dayOf(3, 10), 1, {})[0].sessions.empty());
}

TEST_F(CalendarTest, OpenItemsGoToTheirDueDayOnlyWhenAsked) {
    const Plan* open = item(at(3, 12, 15));
    item(at(3, 12, 9), true);  // completed: never shown
    item(0);                   // no due date
    item(at(4, 30, 0));        // outside the range
    d.setHideCompleted(false); // even while the document shows completed items
    // Options {true, true} add items. Of the four, only the open item due on the 12th, days[2], is
    // within the week and shown, even though the document shows completed items.
    auto days = calendarDays(d, dayOf(3, 10), 7, {true, true});
    ASSERT_EQ(days[2].items.size(), 1U);
    EXPECT_EQ(days[2].items[0], open);
    std::size_t items = 0;
    for (const CalDay& day : days) {
        items += day.items.size();
    }
    EXPECT_EQ(items, 1U);
    // With the second option false, no items are added.
    days = calendarDays(d, dayOf(3, 10), 7, {true, false});
    EXPECT_TRUE(days[2].items.empty());
}

TEST(CalendarLanes, OverlapOfAMinuteOrMoreOpensANewLane) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> sessions;
        std::vector<int> lanes;
    };
    const auto t = [](int hour, int minute = 0, int second = 0) { return at(3, 10, hour, minute, second); };
    // Each session takes the lowest lane free of overlaps of a minute or more: a shorter overlap
    // is ignored, and touching ends share a lane.
    const Case cases[] = {
        {"touching end to start", {{t(9), t(10)}, {t(10), t(11)}}, {0, 0}},
        {"overlap under a minute", {{t(9), t(10)}, {t(9, 59, 30), t(11)}}, {0, 0}},
        {"overlap of a minute", {{t(9), t(10)}, {t(9, 59), t(11)}}, {0, 1}},
        {"half an hour", {{t(9), t(10)}, {t(9, 30), t(11)}}, {0, 1}},
        {"third overlaps only the second", {{t(9), t(10)}, {t(9, 30), t(11)}, {t(10, 30), t(12)}}, {0, 1, 0}},
        {"third overlaps both", {{t(9), t(10)}, {t(9, 30), t(11)}, {t(9, 45), t(12)}}, {0, 1, 2}},
        {"touching sessions beside a long one share its neighbour lane",
         {{t(9), t(12)}, {t(9), t(10)}, {t(10), t(11)}, {t(11), t(13)}},
         {0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<CalEntry> entries;
        for (const auto& [start, stop] : c.sessions) {
            // Only start and stop matter for lanes, and the session pointer is null here.
            entries.push_back({nullptr, start, stop, 7});
        }
        assignLanes(entries);
        std::vector<int> lanes;
        for (const CalEntry& e : entries) {
            lanes.push_back(e.lane);
        }
        EXPECT_EQ(lanes, c.lanes) << c.what;
    }
}

TEST_F(CalendarTest, LanesAreGivenPerDay) {
    // On the 11th the parts are 0:00–2:00, 0:00–0:30 and 1:00–3:00. The third overlaps only the
    // first, and lane 1 is free again after 0:30, so two lanes suffice; on the 10th, 22:00 and
    // 23:00 to midnight overlap, also giving two.
    add(at(3, 10, 22), at(3, 11, 2));
    add(at(3, 10, 23), at(3, 11, 0, 30)); // overlaps the first on both days
    add(at(3, 11, 1), at(3, 11, 3));      // on the 11th overlaps only the first
    const auto days = calendarDays(d, dayOf(3, 10), 2, {});
    ASSERT_EQ(days[1].sessions.size(), 3U);
    EXPECT_EQ(days[0].laneCount(), 2);
    EXPECT_EQ(days[1].sessions[2].lane, 1);
    EXPECT_EQ(days[1].laneCount(), 2);
}

// --- The grid --------------------------------------------------------------------------------------------------

TEST(CalendarGrid, StartsWithTodaysWeekAsTheLastRowAndCellsCountFromSunday) {
    const double today = at(3, 14, 10); // a Thursday
    // With six rows, row 0 holds no dates, so five weeks of seven show (35 days), with today's
    // week last.
    CalendarGrid grid(today, 6);
    EXPECT_EQ(grid.selectedRow(), 5);
    EXPECT_EQ(grid.selectedColumn(), 5);
    EXPECT_EQ(grid.selectedDate(), dayOf(3, 14));
    // Column 1 is Sunday, and row 1 starts four weeks earlier, on 11 February.
    EXPECT_EQ(grid.cellDate(5, 1), dayOf(3, 10)); // Sunday of this week
    EXPECT_EQ(grid.cellDate(1, 1), dayOf(2, 11));
    EXPECT_EQ(grid.cellDate(0, 3), 0);
    EXPECT_EQ(grid.cellDate(2, 0), 0);
    EXPECT_EQ(grid.dayCount(), 35);

    // goToCentred scrolls so the date sits in row 3, the middle of rows 1 to 5; Friday is column
    // 6.
    grid.goToCentred(at(3, 1, 0)); // a Friday, in the middle row of five weeks
    EXPECT_EQ(grid.selectedRow(), 3);
    EXPECT_EQ(grid.selectedColumn(), 6);
    EXPECT_EQ(grid.selectedDate(), dayOf(3, 1));
}

TEST(CalendarGrid, MonthStepsKeepTheDayOfMonthOrGoThirtyDays) {
    struct Case {
        double from;
        bool forward;
        double to;
    };
    // A month step keeps the day of the month when the target month has it and otherwise moves 30
    // days: 31 January 2023 plus 30 days is 2 March.
    const Case cases[] = {
        {at(1, 15, 0), true, at(2, 15, 0)},
        {at(1, 31, 0), true, at(3, 1, 0)}, // 2024 is a leap year: no 31 February, 30 days on
        {encodeDate(2023, 1, 31), true, encodeDate(2023, 3, 2)},
        {at(3, 31, 0), false, at(3, 1, 0)}, // none of 3, 2, 1 March or 29 February is a 31st
        {at(3, 15, 0), false, at(2, 15, 0)},
        {at(12, 31, 0), true, encodeDate(2025, 1, 31)},
    };
    for (const Case& c : cases) {
        CalendarGrid grid(c.from, 6);
        grid.goToCentred(c.from);
        grid.stepMonth(c.forward);
        EXPECT_EQ(grid.selectedDate(), dayNumber(c.to)) << formatIsoDate(c.from);
        // The selection stays centred in row 3 after each step.
        EXPECT_EQ(grid.selectedRow(), 3);
    }
}

TEST(CalendarGrid, KeysMoveTheSelectionAndScrollAtTheEdges) {
    using Key = CalendarGrid::Key;
    struct Case {
        const char* what;
        int row, column;
        Key key;
        int scrolled, toRow, toColumn;
    };
    // Page up or down at an edge scrolls 42 days, the five weeks shown plus one more; inside the
    // grid, page up only moves to row 1.
    const Case cases[] = {
        {"left inside a row", 3, 4, Key::Left, 0, 3, 3},
        {"left wraps to the row above", 3, 1, Key::Left, 0, 2, 7},
        {"left in the first cell scrolls a week back", 1, 1, Key::Left, -7, 1, 7},
        {"right wraps to the row below", 2, 7, Key::Right, 0, 3, 1},
        {"right in the last cell scrolls a week on", 5, 7, Key::Right, 7, 5, 1},
        {"up in the first row scrolls", 1, 4, Key::Up, -7, 1, 4},
        {"down in the last row scrolls", 5, 4, Key::Down, 7, 5, 4},
        {"down inside", 2, 4, Key::Down, 0, 3, 4},
        {"page up in the first row: the weeks shown and one more", 1, 2, Key::PageUp, -42, 1, 2},
        {"page down in the last row", 5, 2, Key::PageDown, 42, 5, 2},
        {"page up inside goes to the first row", 4, 2, Key::PageUp, 0, 1, 2},
    };
    for (const Case& c : cases) {
        CalendarGrid grid(at(3, 14, 0), 6);
        grid.select(c.row, c.column);
        const int before = grid.selectedDate();
        const int first = grid.firstDay();
        // key returns how many days the first day was scrolled; the selection moves within rows 1
        // to 5 and columns 1 to 7 and scrolls only at an edge.
        EXPECT_EQ(grid.key(c.key), c.scrolled) << c.what;
        EXPECT_EQ(grid.firstDay(), first + c.scrolled) << c.what;
        EXPECT_EQ(grid.selectedRow(), c.toRow) << c.what;
        EXPECT_EQ(grid.selectedColumn(), c.toColumn) << c.what;
        if (c.key == Key::Left || c.key == Key::Right) {
            EXPECT_EQ(grid.selectedDate(), before + (c.key == Key::Left ? -1 : 1)) << c.what;
        }
    }
}

TEST(CalendarGrid, NewRowCountKeepsTheSelectedDate) {
    CalendarGrid grid(at(3, 14, 0), 6);
    grid.select(4, 3);
    const int date = grid.selectedDate();
    grid.setRows(3); // row 4 of 6 becomes 3 * 4 / 6 = 2
    EXPECT_EQ(grid.selectedRow(), 2);
    EXPECT_EQ(grid.selectedDate(), date);
    // 2 times 11 divided by 3 is 7 in integer division, and the first day shifts so the selected
    // date stays.
    grid.setRows(11);
    EXPECT_EQ(grid.selectedRow(), 7);
    EXPECT_EQ(grid.selectedDate(), date);
    // Zero rows is raised to two, leaving one row of days, which the selection must then sit in.
    grid.setRows(0);
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.selectedRow(), 1);
    EXPECT_EQ(grid.selectedDate(), date);
}

TEST(CalendarGeometry, RowsAndColumnsFillTheClientArea) {
    // 420 pixels give six rows, a header and five weeks, and 50 pixels still give the minimum of
    // two.
    EXPECT_EQ(calendarRowsFor(420, 20, 80), 6);
    EXPECT_EQ(calendarRowsFor(50, 20, 80), 2);
    // Column 0 keeps the 60 given, and the seven day columns share 640 pixels at 91 or 92 each.
    const std::vector<int> widths = calendarColumnWidths(710, 60);
    ASSERT_EQ(widths.size(), 8U);
    EXPECT_EQ(widths[0], 60);
    int sum = 0;
    for (std::size_t i = 1; i < widths.size(); ++i) {
        sum += widths[i];
        EXPECT_GE(widths[i], 91);
        EXPECT_LE(widths[i], 92);
    }
    EXPECT_EQ(sum, 640);
}

} // namespace
