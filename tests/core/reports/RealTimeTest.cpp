/*
 * Tests RealTimeStat, which collects the week's and today's sessions once and then works out the
 * totals from only those sessions at each refresh. Refreshing into a new week collects again.
 * realTimeLines turns the totals into label and value lines for a nine-line panel, with targets
 * written as times or "not today". realTimeText joins such lines into text. Every test calls
 * collect before refresh; the values are read from the second field of each line.
 */
#include "core/reports/RealTime.h"

#include "../model/ModelFixture.h"
#include "core/time/DateTimeFormatter.h"
#include "core/time/LengthText.h"

#include <map>

#include <gtest/gtest.h>

namespace horvik::core::testing {
namespace {

// texts.at throws on a key missing from the map, so a new key asked for by realTimeLines fails the
// test instead of being printed.
std::string english(const std::string& key) {
    static const std::map<std::string, std::string> texts = {
        {"stats.TimeSpentToday", "Time spent today"}, {"stats.TimeSpentThisWeek", "Time spent this week"},
        {"stats.ReachXHours", "%1 hours reached"},     {"stats.nottoday", "not today"},
        {"at~", "at about"},                           {"currenttime", "Current time"}};
    return texts.at(key);
}

class RealTimeTest : public ModelTest {
protected:
    /// The panel's values (column 2 of the nine lines) at the clock's time.
    std::vector<std::string> values() {
        RealTimeStat stat;
        stat.collect(d, clock.now());
        std::vector<std::string> out;
        for (const auto& line : realTimeLines(stat.refresh(d, clock.now()), clock.now(), iso, english)) {
            out.push_back(line.second);
        }
        return out;
    }
    IsoDateTimeFormatter iso;
};

// Worked case: two sessions running since 9:00 give 2:00 at 10:00, and together they gain two
// hours each hour, so 4 hours is reached at 11:00 and 8 hours at 13:00.
TEST_F(RealTimeTest, TotalsAndTargetsFollowTheRunningSessions) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> sessions; // start, stop (0: running)
        double now;
        std::vector<std::string> expected; // today, 4 h, 8 h, this week, 36 h, 40 h
    };
    // Wednesday 13 March 2024; the week holding it starts on Sunday the 10th, as the week-start
    // check in a later test shows.
    const double wed = at(2024, 3, 13);
    // In the last case the week holds 12 hours on Sunday, 24 on Thursday and 3 running, which is
    // 39:00. The 36-hour target is passed, so it is empty, and the 40-hour target is one hour
    // away, at 22:00.
    const std::vector<Case> cases = {
        {"one running since 9:00",
         {{wed + 9 * kOneHour, 0}},
         wed + 11 * kOneHour,
         {"2:00", "at about 13:00", "at about 17:00", "2:00", "not today", "not today"}},
        {"two running side by side reach the target twice as fast",
         {{wed + 9 * kOneHour, 0}, {wed + 9 * kOneHour, 0}},
         wed + 10 * kOneHour,
         {"2:00", "at about 11:00", "at about 13:00", "2:00", "not today", "not today"}},
        {"a target past midnight is not today",
         {{wed + 22 * kOneHour, 0}},
         wed + 22.5 * kOneHour,
         {"0:30", "not today", "not today", "0:30", "not today", "not today"}},
        {"a reached target is empty, the next still shows",
         {{wed + 6 * kOneHour, wed + 10 * kOneHour}, {wed + 11 * kOneHour, 0}},
         wed + 12 * kOneHour,
         {"5:00", "", "at about 15:00", "5:00", "not today", "not today"}},
        {"nothing running: totals only",
         {{wed + 8 * kOneHour, wed + 9 * kOneHour}, {wed - kOneHour, wed + kOneHour}},
         wed + 12 * kOneHour,
         {"2:00", "", "", "3:00", "", ""}},
        {"the week's targets on its last evening",
         {{at(2024, 3, 10, 8), at(2024, 3, 10, 20)}, {at(2024, 3, 14, 0), at(2024, 3, 15, 0)}, {at(2024, 3, 16, 18), 0}},
         at(2024, 3, 16, 21),
         {"3:00", "at about 22:00", "not today", "39:00", "", "at about 22:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The loop runs over a copy, because deleteSession changes the list being walked.
        for (Period* s : std::vector<Period*>(d.sessions())) {
            d.deleteSession(s);
        }
        clock.set(c.now);
        for (const auto& [start, stop] : c.sessions) {
            if (stop == 0) {
                running(start, customerA, coding, ann);
            } else {
                session(start, stop, customerA, coding, ann);
            }
        }
        const std::vector<std::string> v = values();
        ASSERT_EQ(v.size(), 9u);
        EXPECT_EQ((std::vector<std::string>{v[0], v[1], v[2], v[4], v[5], v[6]}), c.expected);
        // The ninth line is the current time in the short format.
        EXPECT_EQ(v[8], iso.shortTime(c.now));
    }
}

TEST_F(RealTimeTest, ASessionAcrossSaturdayMidnightCountsOneHourInEachWeek) {
    // The session runs from 23:00 on Saturday to 1:00 on Sunday; only the hour before midnight
    // belongs to the week of the 10th.
    session(at(2024, 3, 16, 23), at(2024, 3, 17, 1), customerA, coding, ann);
    RealTimeStat stat;
    stat.collect(d, at(2024, 3, 16, 23, 30));
    EXPECT_EQ(lengthText(stat.refresh(d, at(2024, 3, 16, 23, 30)).week), "1:00");
    // The next week is collected afresh on the first refresh inside it.
    const RealTimeTotals monday = stat.refresh(d, at(2024, 3, 18, 9));
    EXPECT_EQ(stat.weekStart(), dayNumber(at(2024, 3, 17)));
    EXPECT_EQ(lengthText(monday.week), "1:00");
    EXPECT_EQ(lengthText(monday.today), "0:00");
}

TEST_F(RealTimeTest, ThePeriodicRefreshReadsOnlyTheCollectedSessions) {
    // The Tuesday and Wednesday sessions fall in the week and only Wednesday's falls today; the
    // session on 1 March falls in no collected list.
    session(at(2024, 3, 12, 9), at(2024, 3, 12, 10), customerA, coding, ann); // Tuesday
    Period* wednesday = session(at(2024, 3, 13, 8), at(2024, 3, 13, 9), customerB, coding, ann);
    session(at(2024, 3, 1, 8), at(2024, 3, 1, 9), customerB, coding, ann);    // an earlier week
    RealTimeStat stat;
    stat.collect(d, at(2024, 3, 13, 10));
    EXPECT_EQ(stat.weekSessions().size(), 2u);
    EXPECT_EQ(stat.todaySessions().size(), 1u);

    // A session the document gains later is not seen until the next collect: the refresh never reads it.
    session(at(2024, 3, 13, 11), at(2024, 3, 13, 12), customerB, coding, ann);
    EXPECT_EQ(lengthText(stat.refresh(d, at(2024, 3, 13, 13)).today), "1:00");
    stat.collect(d, at(2024, 3, 13, 13));
    EXPECT_EQ(lengthText(stat.refresh(d, at(2024, 3, 13, 13)).today), "2:00");

    // After midnight today's sessions come from the week's; Thursday has none.
    const RealTimeTotals thursday = stat.refresh(d, at(2024, 3, 14, 0, 5));
    // Thursday has no sessions, while the week still holds 1 + 1 + 1 hours from Tuesday and
    // Wednesday.
    EXPECT_EQ(lengthText(thursday.today), "0:00");
    EXPECT_EQ(lengthText(thursday.week), "3:00");
    EXPECT_TRUE(stat.todaySessions().empty());

    // A session deleted (or freed by a merge) since the collect is passed over, not read.
    d.deleteSession(wednesday);
    // Deleting the Wednesday session leaves 2:00 for the week.
    EXPECT_EQ(lengthText(stat.refresh(d, at(2024, 3, 14, 0, 5)).week), "2:00");
}

TEST_F(RealTimeTest, FollowsTheDocumentFilterAndSkipsSessionsThatStopBeforeTheyStart) {
    session(at(2024, 3, 13, 8), at(2024, 3, 13, 9), customerA, coding, ann);
    session(at(2024, 3, 13, 8), at(2024, 3, 13, 10), customerB, coding, ann);
    session(at(2024, 3, 13, 9), at(2024, 3, 13, 7), customerA, coding, ann);
    // Only the customerA session from 8 to 9 counts: the customerB one is filtered out, and the
    // one stopping before it starts is skipped.
    d.setFilterCategory(projects, customerA);
    RealTimeStat stat;
    stat.collect(d, clock.now());
    EXPECT_EQ(lengthText(stat.refresh(d, clock.now()).today), "1:00");
}

TEST(RealTimeText, WritesTabSeparatedLinesAndEmptyLinesForTheGaps) {
    // An empty pair gives a bare line break with no tab, as the expected text shows.
    const std::vector<std::pair<std::string, std::string>> lines = {{"A:", "1:00"}, {"B:", ""}, {}};
    EXPECT_EQ(realTimeText(lines), "A:\t1:00\nB:\t\n\n");
}

} // namespace
} // namespace horvik::core::testing
