/*
 * Tests timesheets: `computeTimesheet` lays out weeks from the Sunday before a date. Each week has
 * a heading row, data rows and a total row, followed by a blank row, and a grand total closes the
 * sheet. Each tree's detail level decides how deep its categories split the rows. `TimesheetTexts`
 * turns the rows into cell texts, CSV and a file name. Finished sums computed once plus the
 * running sessions must match a full recomputation.
 */
#include "core/reports/Timesheet.h"

#include "../model/ModelFixture.h"
#include "core/time/DateTimeFormatter.h"

#include <gtest/gtest.h>

namespace horvik::core::testing {
namespace {

// Only the "until" word and the sheet's title are translated; any other key comes back as itself.
std::string english(const std::string& key) {
    if (key == "untilIncl") {
        return "to";
    }
    if (key == "views.Timesheet") {
        return "Timesheet";
    }
    return key;
}

// Day names in column order, which starts on Sunday.
const std::array<std::string, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

class TimesheetTest : public ModelTest {
protected:
    // Two weeks from Sunday 2024-03-10, the first tree two levels deep.
    Timesheet sheet(std::vector<int> detail = {2, 0, 0}, int weeks = 2) {
        // The date, Wednesday the 13th, lies in the week that starts on Sunday the 10th.
        return computeTimesheet(d, std::move(detail), at(2024, 3, 13, 15), weeks, d.now());
    }
    // Reads every column of one row through the cell texts, so that whole rows can be compared at
    // once.
    std::vector<std::string> dataRow(const Timesheet& s, std::size_t row) {
        TimesheetTexts texts(d, s, iso, english, kWeekdays);
        std::vector<std::string> out;
        for (std::size_t c = 0; c < texts.columnCount(); ++c) {
            out.push_back(texts.cell(row, c));
        }
        return out;
    }
    static std::vector<WeekTime::Kind> kinds(const Timesheet& s) {
        std::vector<WeekTime::Kind> out;
        for (const WeekTime& r : s.rows) {
            out.push_back(r.kind);
        }
        return out;
    }
    IsoDateTimeFormatter iso;
};

using K = WeekTime::Kind;

// With two category-free columns, a row has 9 cells: the name, Sunday to Saturday, and the total.
// Saturday's hour goes to week one and Sunday's hour to week two. The week positions 0, 4 and 8
// mark each heading and the grand total.
TEST_F(TimesheetTest, StartsOnTheSundayAndSplitsASessionAcrossTheWeekBoundary) {
    session(at(2024, 3, 16, 23), at(2024, 3, 17, 1), customerA, coding, ann); // Saturday 23:00 to Sunday 01:00
    const Timesheet s = sheet();
    EXPECT_EQ(s.firstSunday, dayNumber(at(2024, 3, 10)));
    EXPECT_EQ(kinds(s), (std::vector<K>{K::Heading, K::Data, K::Total, K::Blank, K::Heading, K::Data, K::Total,
                                        K::Blank, K::Total}));
    EXPECT_EQ(s.weekPositions, (std::vector<std::size_t>{0, 4, 8}));
    EXPECT_EQ(dataRow(s, 1), (std::vector<std::string>{"Customer A", "", "", "", "", "", "", "1.0", "1.0"}));
    EXPECT_EQ(dataRow(s, 5), (std::vector<std::string>{"Customer A", "1.0", "", "", "", "", "", "", "1.0"}));
    EXPECT_EQ(dataRow(s, 8), (std::vector<std::string>{"Total", "1.0", "", "", "", "", "", "1.0", "2.0"}));
}

TEST_F(TimesheetTest, DetailLevelsCombineCategoriesAndShortTimeOnlyReachesTheTotals) {
    session(at(2024, 3, 11, 9), at(2024, 3, 11, 10), design, coding, ann);                // Customer A \ Website
    session(at(2024, 3, 12, 9), at(2024, 3, 12, 9, 30), website, coding, ann);            // the same row
    // 5 minutes is 0.083 hour, below the tenth a row needs, so it only raises Tuesday's total from
    // 0.5 to 0.583, shown as 0.6, and the sum to 3.1.
    session(at(2024, 3, 12, 11), at(2024, 3, 12, 11, 5), customerB, coding, ann);         // 5 minutes: no row
    session(at(2024, 3, 13, 8), at(2024, 3, 13, 9, 30), projects->root(), meetings, bob); // on the root
    const Timesheet s = sheet({2, 0, 0}, 1);
    ASSERT_EQ(kinds(s), (std::vector<K>{K::Heading, K::Data, K::Data, K::Total, K::Blank, K::Total}));
    // Sorted by the first column: the root's own name sorts level by level before its children.
    EXPECT_EQ(dataRow(s, 1), (std::vector<std::string>{"Projects", "", "", "", "1.5", "", "", "", "1.5"}));
    EXPECT_EQ(dataRow(s, 2),
              (std::vector<std::string>{"Customer A \\ Website", "", "1.0", "0.5", "", "", "", "", "1.5"}));
    EXPECT_EQ(dataRow(s, 3), (std::vector<std::string>{"Total", "", "1.0", "0.6", "1.5", "", "", "", "3.1"}));
}

TEST_F(TimesheetTest, AllLevelsZeroGiveOneRowPerWeekAndNoCategoryColumns) {
    session(at(2024, 3, 11, 9), at(2024, 3, 11, 10), design, coding, ann);
    session(at(2024, 3, 12, 9), at(2024, 3, 12, 10), customerB, meetings, bob);
    // With no category columns, 8 cells remain: the seven days and the total, and the total row
    // has no label.
    const Timesheet s = sheet({0, -1, 0}, 1);
    EXPECT_TRUE(s.shownTrees.empty());
    ASSERT_EQ(kinds(s), (std::vector<K>{K::Heading, K::Data, K::Total, K::Blank, K::Total}));
    EXPECT_EQ(dataRow(s, 2), (std::vector<std::string>{"", "1.0", "1.0", "", "", "", "", "2.0"}));
}

TEST_F(TimesheetTest, ARunningSessionCountsUpToNow) {
    running(at(2024, 3, 13, 7), customerA, coding, ann); // now: Wednesday 10:00
    const Timesheet s = sheet({1, 0, 0}, 1);
    // From 7:00 to now, 10:00, is 3 hours in the Wednesday column: name, Sunday, Monday, Tuesday,
    // Wednesday.
    EXPECT_EQ(dataRow(s, 1)[4], "3.0");
}

// A window keeps the finished sessions' sums and adds the running ones on each refresh: that must give what
// computing the whole sheet again gives, also when the running session only now reaches 0.1 hour in a row of
// its own, and once it runs into the next week.
TEST_F(TimesheetTest, FinishedSumsWithTheRunningSessionsGiveTheWholeSheet) {
    session(at(2024, 3, 11, 9), at(2024, 3, 11, 10), design, coding, ann);
    session(at(2024, 3, 12, 9), at(2024, 3, 12, 10), customerB, meetings, bob);
    running(at(2024, 3, 13, 9, 58), customerB, coding, ann); // now: Wednesday 10:00, 2 minutes in
    const double date = at(2024, 3, 13, 15);
    const TimesheetSums finished = finishedTimesheetSums(d, {2, 1, 0}, date, 2);
    const auto texts = [&](const Timesheet& s) {
        std::vector<std::vector<std::string>> out;
        for (std::size_t row = 0; row < s.rows.size(); ++row) {
            out.push_back(dataRow(s, row));
        }
        return out;
    };
    // At 0 minutes the session has run 2 minutes, too short for a row of its own. At 5 minutes it
    // has run 7, which is 0.1 hour, so its row appears. After 4 days it reaches into the second
    // week.
    for (const double minutes : {0.0, 5.0, 60.0, 4 * 24 * 60.0}) {
        clock.set(at(2024, 3, 13, 10) + minutes * kOneMinute);
        const Timesheet whole = computeTimesheet(d, {2, 1, 0}, date, 2, d.now());
        const Timesheet kept = timesheetWithRunning(finished, d, d.now());
        EXPECT_EQ(kinds(kept), kinds(whole)) << minutes;
        EXPECT_EQ(texts(kept), texts(whole)) << minutes;
        EXPECT_EQ(kept.grandTotals, whole.grandTotals) << minutes;
    }
    EXPECT_EQ(kinds(timesheetWithRunning(finished, d, d.now())).size(), 11u); // the running row appeared
}

TEST_F(TimesheetTest, SortsLevelByLevelIgnoringCase) {
    Category* alpha = d.addChild(customerB, "alpha");
    Category* beta = d.addChild(customerA, "Beta");
    session(at(2024, 3, 11, 9), at(2024, 3, 11, 10), alpha, coding, ann);
    session(at(2024, 3, 11, 11), at(2024, 3, 11, 12), beta, coding, ann);
    session(at(2024, 3, 11, 13), at(2024, 3, 11, 14), customerA, coding, ann);
    const Timesheet s = sheet({2, 0, 0}, 1);
    // Rows are ordered by their parent level first, so both Customer A rows come before Customer
    // B's.
    EXPECT_EQ(dataRow(s, 1)[0], "Customer A");
    EXPECT_EQ(dataRow(s, 2)[0], "Customer A \\ Beta");
    EXPECT_EQ(dataRow(s, 3)[0], "Customer B \\ alpha");
}

TEST_F(TimesheetTest, CsvLeavesOutCollapsedColumnsAndCarriesThePeriodInHeadingRows) {
    session(at(2024, 3, 11, 9), at(2024, 3, 11, 10, 30), customerA, coding, ann);
    const Timesheet s = sheet({1, 1, 0}, 1);
    TimesheetTexts texts(d, s, iso, english, kWeekdays);
    std::vector<bool> shown(texts.columnCount(), true);
    // Flags follow the column order: 0 and 1 are the trees, 2 to 8 Sunday to Saturday, and 9 the
    // total.
    shown[2] = false; // Sunday
    shown[8] = false; // Saturday
    EXPECT_EQ(texts.csv(shown), "\"Projects\",\"Activities\",\"Mon\",\"Tue\",\"Wed\",\"Thu\",\"Fri\",\"Total\"\r\n"
                                "\"2024-03-10 to 2024-03-16\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                                "\"Customer A\",\"Coding\",\"1.5\",\"\",\"\",\"\",\"\",\"1.5\"\r\n"
                                "\"Total\",\"Total\",\"1.5\",\"\",\"\",\"\",\"\",\"1.5\"\r\n"
                                "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                                "\"Total\",\"Total\",\"1.5\",\"\",\"\",\"\",\"\",\"1.5\"\r\n");
    // The name joins the translated title and the week's period, with spaces turned into
    // underscores.
    EXPECT_EQ(texts.fileName(), "Timesheet_2024-03-10_to_2024-03-16.csv");
}

TEST(TimesheetTexts, HoursWithOneDecimalAndNothingBelowATenth) {
    // The input is a fraction of a day: 7.5 / 24 is 7.5 hours. 5 minutes, which is under a tenth,
    // prints nothing, 6 minutes prints 0.1, and 30 hours prints 30.0 with no wrap to days.
    EXPECT_EQ(hoursText(7.5 / 24), "7.5");
    EXPECT_EQ(hoursText(7.5 / 24, ','), "7,5");
    EXPECT_EQ(hoursText(5.0 / 60 / 24), "");
    EXPECT_EQ(hoursText(6.0 / 60 / 24), "0.1");
    EXPECT_EQ(hoursText(30.0 / 24), "30.0");
}

TEST(TimesheetTexts, PathsLoseLeadingNamesUntilTheyFitAndPagesSplitRows) {
    const auto width = [](const std::string& s) { return static_cast<int>(s.size()); };
    EXPECT_EQ(pathTailThatFits("A \\ Website \\ Design", width, 100), "A \\ Website \\ Design");
    EXPECT_EQ(pathTailThatFits("A \\ Website \\ Design", width, 16), "Website \\ Design");
    EXPECT_EQ(pathTailThatFits("A \\ Website \\ Design", width, 3), "Design");
    EXPECT_EQ(pageStarts(0, 10, 20), (std::vector<std::size_t>{0}));
    EXPECT_EQ(pageStarts(10, 10, 20), (std::vector<std::size_t>{0}));
    // 31 rows with 10 on the first page and 20 on each later page start pages at 0, 10 and 30; no
    // rows still give one page, and zero capacities give one row a page.
    EXPECT_EQ(pageStarts(31, 10, 20), (std::vector<std::size_t>{0, 10, 30}));
    EXPECT_EQ(pageStarts(3, 0, 0), (std::vector<std::size_t>{0, 1, 2}));
}

} // namespace
} // namespace horvik::core::testing
