/*
 * Tests statistics: `computeStatistics` splits the lengths of the filtered sessions into bins by
 * hour of day, day, week or month. When it is given a category tree, it stacks one layer per child
 * of that tree's filter category plus a rest layer. Running sessions count up to the `now` passed
 * in, which the fixture takes from its clock. The result then feeds the axis scale, the bin
 * labels, the CSV export and the hit tests that name the layer under the mouse. The fixture's
 * `session`, `running` and `at` helpers build the data.
 */
#include "core/reports/Statistics.h"

#include "../model/ModelFixture.h"
#include "core/time/DateTimeFormatter.h"
#include "core/time/LengthText.h"
#include "core/time/TimeSpan.h"

#include <gtest/gtest.h>

namespace horvik::core::testing {
namespace {

// Translator used by every test: six keys get fixed texts, and any other key comes back unchanged.
std::string english(const std::string& key) {
    static const std::map<std::string, std::string> kTexts = {
        {"Hour", "Hour"}, {"untilIncl", "to"},          {"Time", "Time"},
        {"Date", "Date"}, {"session.Unfiled", "Other"}, {"session.Length", "Length"},
    };
    const auto it = kTexts.find(key);
    return it == kTexts.end() ? key : it->second;
}

class StatisticsTest : public ModelTest {
protected:
    // Passes the fixture's current time as now, so running sessions end at the fixture clock.
    StatResult compute(StatUnit unit, const CatSys* stack = nullptr) {
        return computeStatistics(d, unit, stack, d.now(), english);
    }
    // Turns each bin's amount into an "h:mm" text so that expectations can be written as readable
    // lengths.
    static std::map<int, std::string> texts(const StatLayer& layer) {
        std::map<int, std::string> out;
        for (const auto& [bin, amount] : layer.bins) {
            out[bin] = lengthText(amount);
        }
        return out;
    }
    IsoDateTimeFormatter iso;
};

// Bin 9 pools 9:00 to 10:00 with 9:30 to 9:45, giving 1:15. The session that ends exactly at 10:00
// still creates an empty bin 10. The overnight session gives 0:30, 1:00, 1:00 and 0:15 to bins 22,
// 23, 0 and 1.
TEST_F(StatisticsTest, HoursOfTheDayPoolClockHoursAndCreateTheBinWhereASessionEnds) {
    session(at(2024, 3, 11, 9), at(2024, 3, 11, 10), customerA, coding, ann);
    session(at(2024, 3, 11, 22, 30), at(2024, 3, 12, 1, 15), customerA, coding, ann);
    session(at(2024, 3, 12, 9, 30), at(2024, 3, 12, 9, 45), customerA, coding, ann);
    const StatResult r = compute(StatUnit::HoursOfDay);
    ASSERT_EQ(r.layers.size(), 1U);
    EXPECT_EQ(
        texts(r.layers[0]),
        (std::map<int, std::string>{{0, "1:00"}, {1, "0:15"}, {9, "1:15"}, {10, "0:00"}, {22, "0:30"}, {23, "1:00"}}));
    EXPECT_EQ(r.first, 0);
    EXPECT_EQ(r.last, 23);
}

TEST_F(StatisticsTest, DaysWeeksAndMonthsSplitASessionAtTheirBoundaries) {
    // Saturday 23:00 to Sunday 01:00: weeks run Sunday to Saturday.
    session(at(2024, 3, 9, 23), at(2024, 3, 10, 1), customerA, coding, ann);
    // Ends exactly at midnight: the next day gets an empty entry.
    session(at(2024, 3, 29, 22), at(2024, 3, 30), customerA, coding, ann);
    // Crosses a month end.
    session(at(2024, 4, 30, 23, 30), at(2024, 5, 1, 0, 30), customerA, coding, ann);

    const StatResult days = compute(StatUnit::Days);
    // The session from 23:00 to 01:00 splits into one hour on each day.
    EXPECT_EQ(texts(days.layers[0]).at(dayNumber(at(2024, 3, 9))), "1:00");
    EXPECT_EQ(texts(days.layers[0]).at(dayNumber(at(2024, 3, 10))), "1:00");
    // The session that ends at midnight leaves a zero-length entry on the 30th.
    EXPECT_EQ(texts(days.layers[0]).at(dayNumber(at(2024, 3, 30))), "0:00");

    const StatResult weeks = compute(StatUnit::Weeks);
    const int satWeek = statBin(StatUnit::Weeks, at(2024, 3, 9, 23));
    // Saturday and the following Sunday fall into consecutive week bins.
    EXPECT_EQ(statBin(StatUnit::Weeks, at(2024, 3, 10, 0, 30)), satWeek + 1);
    EXPECT_EQ(texts(weeks.layers[0]).at(satWeek), "1:00");
    EXPECT_EQ(texts(weeks.layers[0]).at(satWeek + 1), "1:00");

    const StatResult months = compute(StatUnit::Months);
    // Month bins are year × 12 plus the month counted from 0: March holds 1:00 + 1:00 + 2:00 =
    // 4:00, and the month-end session gives half an hour each to April and May.
    EXPECT_EQ(texts(months.layers[0]),
              (std::map<int, std::string>{{2024 * 12 + 2, "4:00"}, {2024 * 12 + 3, "0:30"}, {2024 * 12 + 4, "0:30"}}));
    EXPECT_EQ(months.first, 2024 * 12 + 2);
    EXPECT_EQ(months.last, 2024 * 12 + 4);
}

// Now is 10:00, so the running session counts 8:30 to 10:00 = 1:30; customerB is filtered out, and
// the reversed session adds nothing.
TEST_F(StatisticsTest, CountsARunningSessionUpToNowAndOnlyWhatPassesTheFilter) {
    running(at(2024, 3, 13, 8, 30), customerA, coding, ann); // now is 10:00
    session(at(2024, 3, 13, 7), at(2024, 3, 13, 8), customerB, coding, ann);
    session(at(2024, 3, 13, 6), at(2024, 3, 13, 5), customerA, coding, ann); // stop before start: skipped
    d.setFilterCategory(projects, customerA);
    const StatResult r = compute(StatUnit::Days);
    EXPECT_EQ(texts(r.layers[0]), (std::map<int, std::string>{{dayNumber(at(2024, 3, 13)), "1:30"}}));
}

// The document lists the sessions that pass its filter as they change; a running session changes by the
// clock alone and must be counted once it runs into the filter's time span.
TEST_F(StatisticsTest, ARunningSessionCountsOnceItRunsIntoTheTimeSpan) {
    // At 23:00 on the 13th the running session has not reached the span of the 14th, so nothing
    // counts. At 01:00 it has, and the whole session counts: 2:00 on the 13th and 1:00 on the
    // 14th.
    clock.set(at(2024, 3, 13, 23));
    running(at(2024, 3, 13, 22), customerA, coding, ann);
    d.setTimeSpan(static_cast<int>(SpanKind::Range), at(2024, 3, 14), at(2024, 3, 14));
    EXPECT_TRUE(compute(StatUnit::Days).layers[0].bins.empty());
    clock.set(at(2024, 3, 14, 1));
    const StatResult r = compute(StatUnit::Days);
    EXPECT_EQ(texts(r.layers[0]),
              (std::map<int, std::string>{{dayNumber(at(2024, 3, 13)), "2:00"}, {dayNumber(at(2024, 3, 14)), "1:00"}}));
}

// Layers follow the root's children in order, with "Other" last. Design sits below customerA, so
// Monday for A is 2:00 + 0:45 = 2:45. The session on the root itself goes to "Other", making
// Tuesday's total 1:00 + 0:20 = 1:20.
TEST_F(StatisticsTest, StackingSplitsTheFilterCategoryByItsChildrenWithTheRestLast) {
    session(at(2024, 3, 11, 9), at(2024, 3, 11, 11), customerA, coding, ann);             // 2:00 in A
    session(at(2024, 3, 11, 12), at(2024, 3, 11, 12, 45), design, coding, ann);           // deeper: still A
    session(at(2024, 3, 12, 9), at(2024, 3, 12, 10), customerB, coding, ann);             // 1:00 in B
    session(at(2024, 3, 12, 14), at(2024, 3, 12, 14, 20), projects->root(), coding, ann); // on the root
    const StatResult r = compute(StatUnit::Days, projects);
    const auto& children = projects->root()->children();
    ASSERT_EQ(r.layers.size(), children.size() + 1);
    EXPECT_EQ(r.layers.back().name, "Other");
    const int mon = dayNumber(at(2024, 3, 11));
    const int tue = mon + 1;
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(r.layers[i].name, children[i]->name());
        if (children[i] == customerA) {
            EXPECT_EQ(lengthText(r.layers[i].at(mon)), "2:45");
            EXPECT_EQ(r.layers[i].bins.count(tue), 0U);
        } else {
            EXPECT_EQ(lengthText(r.layers[i].at(tue)), "1:00");
        }
    }
    // "Other" holds a zero-length Monday entry, whereas customerA has no Tuesday entry at all.
    EXPECT_EQ(lengthText(r.layers.back().at(mon)), "0:00");
    EXPECT_EQ(lengthText(r.layers.back().at(tue)), "0:20");
    EXPECT_EQ(lengthText(r.total(tue)), "1:20");
    // The filter is left as it was.
    EXPECT_EQ(projects->filterCategory(), projects->root());
}

// A filter category with no children leaves only the rest layer. The style checks pin
// single-series blue, grey for index 2 of 3, and pattern 1 with red 255 for index 13 of 20.
TEST_F(StatisticsTest, StackingByAChildlessCategoryGivesOneBlueLayerNamedTheRest) {
    session(at(2024, 3, 11, 9), at(2024, 3, 11, 11), customerB, coding, ann);
    d.setFilterCategory(projects, customerB);
    const StatResult r = compute(StatUnit::Days, projects);
    ASSERT_EQ(r.layers.size(), 1U);
    EXPECT_EQ(r.layers[0].name, "Other");
    const SeriesStyle style = seriesStyle(0, 1);
    EXPECT_EQ(std::tie(style.red, style.green, style.blue), std::make_tuple(0, 0, 255));
    const SeriesStyle grey = seriesStyle(2, 3);
    EXPECT_EQ(std::tie(grey.red, grey.green, grey.blue), std::make_tuple(160, 160, 160));
    EXPECT_EQ(seriesStyle(13, 20).pattern, 1);
    EXPECT_EQ(seriesStyle(13, 20).red, 255);
}

// In each case the step is the smallest one whose five divisions reach the maximum: 10 s gives 2
// s, 120 s gives 24 s and 30 h gives 6 h. One unit more than 2 minutes or 2 hours moves to the
// next larger unit, and 0 still gets a step of 1.
TEST(StatisticsAxis, PicksSecondsMinutesOrHoursWithFiveDivisions) {
    struct Case {
        double maximum;
        AxisScale::Unit unit;
        int step;
    };
    const Case cases[] = {
        {0, AxisScale::Seconds, 1},
        {10 * kOneSecond, AxisScale::Seconds, 2},
        {2 * kOneMinute, AxisScale::Seconds, 24},
        {2 * kOneMinute + kOneSecond, AxisScale::Minutes, 1},
        {2 * kOneHour, AxisScale::Minutes, 24},
        {2 * kOneHour + kOneMinute, AxisScale::Hours, 1},
        {30 * kOneHour, AxisScale::Hours, 6}, // more than a day still scales to fit
    };
    for (const Case& c : cases) {
        StatResult r;
        // One layer with its only bin, 5, holding the maximum, and the range set to that bin.
        r.layers.push_back({"", {{5, c.maximum}}});
        r.first = r.last = 5;
        const AxisScale s = axisScale(r, true);
        EXPECT_EQ(s.unit, c.unit) << c.maximum;
        EXPECT_EQ(s.step, c.step) << c.maximum;
    }
}

TEST(StatisticsAxis, BarsScaleToTheStackAndLinesToTheHighestPoint) {
    StatResult r;
    r.layers.push_back({"a", {{1, 3 * kOneHour}}});
    r.layers.push_back({"b", {{1, 3 * kOneHour}}});
    r.first = r.last = 1;
    // Bars stack 3 h + 3 h = 6 h, beyond 5 × 1 h, so the step is 2; lines reach only 3 h, so a
    // step of 1 is enough.
    EXPECT_EQ(axisScale(r, true).step, 2);  // 6 h
    EXPECT_EQ(axisScale(r, false).step, 1); // 3 h
}

TEST_F(StatisticsTest, BinLabelsReadAsTheReadOutShowsThem) {
    EXPECT_EQ(statBinLabel(StatUnit::HoursOfDay, 9, iso, english), "9 - 10 hour");
    EXPECT_EQ(statBinLabel(StatUnit::Days, dayNumber(at(2024, 3, 12)), iso, english), "2024-03-12");
    // A week label runs from its Sunday to its Saturday, joined by the translated "untilIncl".
    EXPECT_EQ(statBinLabel(StatUnit::Weeks, statBin(StatUnit::Weeks, at(2024, 3, 13)), iso, english),
              "2024-03-10 to 2024-03-16");
    // The month is printed without zero padding.
    EXPECT_EQ(statBinLabel(StatUnit::Months, statBin(StatUnit::Months, at(2024, 3, 13)), iso, english), "2024-3");
}

// Stacking under customerB gives one layer for its only child plus "Other", and the child's quotes
// are doubled in the header. After the last bin with time comes one more line of zeros: the 12th
// for days, and 11 - 12 for hours. Without stacking, the only layer's column is titled "Length".
TEST_F(StatisticsTest, CsvHasAHeaderALinePerBinAndAClosingLineOfZeros) {
    Category* quoted = d.addChild(customerB, "The \"big\" one");
    session(at(2024, 3, 11, 9), at(2024, 3, 11, 10, 30), quoted, coding, ann);
    d.setFilterCategory(projects, customerB);
    const StatResult r = compute(StatUnit::Days, projects);
    EXPECT_EQ(statisticsCsv(r, iso, english), "\"Date\",\"The \"\"big\"\" one\",\"Other\"\r\n"
                                              "\"2024-03-11\",\"1:30\",\"0:00\"\r\n"
                                              "\"2024-03-12\",\"0:00\",\"0:00\"\r\n");
    EXPECT_EQ(statisticsCsv(compute(StatUnit::HoursOfDay), iso, english),
              "\"Time\",\"Length\"\r\n\"9 - 10 hour\",\"1:00\"\r\n\"10 - 11 hour\",\"0:30\"\r\n"
              "\"11 - 12 hour\",\"0:00\"\r\n");
}

// An empty result has first -1 and last -2, so the closing zero line is for bin -1, which the
// formatter prints as 1899-12-29.
TEST_F(StatisticsTest, AnEmptyResultExportsTheLineOfBinMinusOne) {
    const StatResult r = compute(StatUnit::Days);
    EXPECT_TRUE(r.empty());
    EXPECT_EQ(r.first, -1);
    EXPECT_EQ(r.last, -2);
    EXPECT_EQ(statisticsCsv(r, iso, english), "\"Date\",\"Length\"\r\n\"1899-12-29\",\"0:00\"\r\n");
}

// The bar helper takes a bin, a mouse y, a baseline y of 100 and a height function. Bars stack
// upward from 100 past layers with no entry: a covers 100 to 60 and c covers 60 to 20. Lines place
// each layer at its own value: a and c at 60, and b, which has no entry, at the baseline.
TEST(StatisticsReadOut, BarsNameTheSegmentUnderTheMouseAndLinesTheNearestPoint) {
    StatResult r;
    r.layers.push_back({"a", {{1, 1.0}}});
    r.layers.push_back({"b", {}});
    r.layers.push_back({"c", {{1, 1.0}}});
    r.first = r.last = 1;
    const auto height = [](double v) { return static_cast<int>(v * 40); }; // 40 px per day
    // Bars: a from 100 up to 60, c from 60 up to 20 (b has no entry and is skipped).
    EXPECT_EQ(barLayerAt(r, 1, 90, 100, height), 0U);
    EXPECT_EQ(barLayerAt(r, 1, 59, 100, height), 2U);
    EXPECT_EQ(barLayerAt(r, 1, 10, 100, height), std::nullopt); // above the bar: the total, no name
    // Lines: a and c both at 60; the lower layer wins; b lies on the baseline.
    EXPECT_EQ(lineLayerAt(r, 1, 62, 100, height), 0U);
    // y 97 lies near the baseline, where the empty layer b has its point.
    EXPECT_EQ(lineLayerAt(r, 1, 97, 100, height), 1U);
    EXPECT_EQ(lineLayerAt(r, 1, 80, 100, height), std::nullopt);
}

} // namespace
} // namespace horvik::core::testing
