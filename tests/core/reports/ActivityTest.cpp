/*
 * Checks the activity report. computeActivity adds up session time per category and per bucket,
 * where a bucket is a day or a week starting on Sunday. Each session is credited to its category
 * and every ancestor, in the bucket of its start. The fixture computes the report over the
 * projects system at the document's current time. activityHoursText turns an amount into whole
 * hours, withRunning adds running sessions to a result computed from finished ones only, and
 * activityCsv writes the given rows with one column per bucket.
 */
#include "core/reports/Activity.h"

#include "../model/ModelFixture.h"
#include "core/time/DateTimeFormatter.h"

#include <gtest/gtest.h>

#include <tuple>

namespace horvik::core::testing {
namespace {

class ActivityTest : public ModelTest {
protected:
    // Both helpers cover the projects system and count running sessions up to d.now().
    Activity days() { return computeActivity(d, *projects, ActivityBucket::Days, d.now()); }
    Activity weeks() { return computeActivity(d, *projects, ActivityBucket::Weeks, d.now()); }
    // Turns a time into its day bucket number.
    static int dayBucket(double t) { return activityBucket(t, ActivityBucket::Days); }
    IsoDateTimeFormatter iso;
};

TEST_F(ActivityTest, BucketsStartOnTheirDayAndWeeksOnSunday) {
    // A time late on 11 March falls in the day bucket that starts at that midnight.
    EXPECT_EQ(activityBucketStart(dayBucket(at(2024, 3, 11, 15)), ActivityBucket::Days), at(2024, 3, 11));
    for (int day = 10; day <= 16; ++day) { // Sunday to Saturday
        EXPECT_EQ(activityBucketStart(activityBucket(at(2024, 3, day, 23, 59), ActivityBucket::Weeks),
                                      ActivityBucket::Weeks),
                  at(2024, 3, 10));
    }
    // Sunday 17 March starts the next week bucket.
    EXPECT_EQ(activityBucket(at(2024, 3, 17), ActivityBucket::Weeks),
              activityBucket(at(2024, 3, 16, 23, 59), ActivityBucket::Weeks) + 1);
    // Before 1899-12-31 the buckets keep their length.
    EXPECT_EQ(activityBucketStart(dayBucket(-0.5), ActivityBucket::Days), -1.0);
}

TEST_F(ActivityTest, ASessionCountsOnItsCategoryAndEveryAncestorOnItsStartDay) {
    session(at(2024, 3, 11, 9), at(2024, 3, 11, 11, 45), design, coding, ann);   // Monday, 2:45
    // All three hours go to Monday, the start day, though the session ends on Tuesday.
    session(at(2024, 3, 11, 23), at(2024, 3, 12, 2), customerB, coding, ann);   // 3:00 across midnight
    session(at(2024, 3, 12, 9), at(2024, 3, 12, 9, 20), website, coding, ann);  // 20 minutes
    // A session stopping before its start adds nothing.
    session(at(2024, 3, 12, 10), at(2024, 3, 12, 8), website, coding, ann);     // stops before it starts
    const Activity a = days();
    const int monday = dayBucket(at(2024, 3, 11));
    EXPECT_EQ(a.first, monday);
    EXPECT_EQ(a.last, monday + 1);
    for (const Category* c : {design, website, customerA}) {
        // design's 2:45 also counts for website and customerA, and rounds to 3.
        EXPECT_EQ(activityHoursText(a.amount(c, monday)), "3") << c->name();
    }
    // The root adds customerB's 3:00 to the 2:45, giving 5:45 and so 6.
    EXPECT_EQ(activityHoursText(a.amount(projects->root(), monday)), "6");
    EXPECT_EQ(activityHoursText(a.amount(customerB, monday)), "3");
    EXPECT_EQ(a.amount(customerB, monday + 1), 0.0); // not split across midnight
    // 20 minutes: there is time (a block) but no whole hour.
    EXPECT_GT(a.amount(website, monday + 1), 0.0);
    EXPECT_EQ(activityHoursText(a.amount(website, monday + 1)), "0");
    EXPECT_EQ(a.amount(design, monday + 1), 0.0);
    EXPECT_FALSE(a.hasData(nullptr));
}

TEST_F(ActivityTest, WeeksSeparateSaturdayFromTheNextSundayAndARunningSessionCountsUpToNow) {
    session(at(2024, 3, 9, 10), at(2024, 3, 9, 11), customerB, coding, ann);  // Saturday
    session(at(2024, 3, 10, 10), at(2024, 3, 10, 12), customerB, coding, ann); // Sunday
    running(at(2024, 3, 13, 8), customerB, coding, ann);                       // 2 hours by 10:00
    const Activity a = weeks();
    // Saturday 9 March and Sunday 10 March fall in different weeks, the first and last buckets.
    EXPECT_EQ(a.count(), 2);
    EXPECT_EQ(activityHoursText(a.amount(customerB, a.first)), "1");
    // The last week has Sunday's two hours plus the running session's two hours from 8:00 to the
    // clock's 10:00.
    EXPECT_EQ(activityHoursText(a.amount(customerB, a.last)), "4");
}

TEST_F(ActivityTest, TheRunningSessionsAddedToTheFinishedOnesGiveTheWholeCount) {
    // Gathers the range and each expanded row's amounts, so that two results compare as a whole.
    const auto all = [this](const Activity& a) {
        std::vector<std::pair<const Category*, Activity::Amounts>> out;
        for (const Category* c : expandedRows(*projects)) {
            out.emplace_back(c, a.amounts(c, a.first, a.last));
        }
        return std::tuple{a.first, a.last, out};
    };
    // Only running sessions: the finished part is empty and its range is taken from them.
    running(at(2024, 3, 11, 8), customerB, coding, ann);
    // With only a running session the finished-only part is empty, yet adding the running sessions
    // must still give what a full computation gives.
    EXPECT_EQ(all(withRunning(computeActivity(d, *projects, ActivityBucket::Days, d.now(), ActivitySessions::Finished),
                              d, *projects, d.now())),
              all(days()));
    session(at(2024, 3, 11, 9), at(2024, 3, 11, 10), design, coding, ann);
    running(at(2024, 3, 13, 9), design, coding, ann);
    running(at(2024, 3, 13, 9), customerA, meetings, ann);
    d.setFilterCategory(activities, coding); // the meeting is filtered out, running or not
    // finished is computed before the clock moves three hours, so withRunning must count the
    // running sessions up to the new time.
    const Activity finished = computeActivity(d, *projects, ActivityBucket::Days, d.now(), ActivitySessions::Finished);
    clock.advance(3 * kOneHour);
    EXPECT_EQ(all(withRunning(finished, d, *projects, d.now())), all(days()));
    // At 13:00 on 13 March only design's running session from 9:00 counts, since the meeting is
    // filtered out, giving four hours; customerB's running session counts on 11 March, its start
    // day.
    EXPECT_EQ(activityHoursText(days().amount(projects->root(), dayBucket(at(2024, 3, 13)))), "4");
}

TEST_F(ActivityTest, FollowsTheDocumentFilter) {
    session(at(2024, 3, 11, 9), at(2024, 3, 11, 10), customerA, coding, ann);
    session(at(2024, 3, 11, 9), at(2024, 3, 11, 12), customerB, meetings, ann);
    d.setFilterCategory(activities, coding);
    const Activity a = days();
    // With the filter on coding, the meeting's three hours on customerB are not counted.
    EXPECT_FALSE(a.hasData(customerB));
    EXPECT_EQ(activityHoursText(a.amount(projects->root(), a.first)), "1");
}

TEST(ActivityHoursText, RoundsUpOnlyPastHalfAnHour) {
    // Nothing shows below one full second; whole hours round up only past half an hour, so 30:59
    // gives 0 and 31 minutes gives 1.
    const std::vector<std::pair<double, std::string>> cases = {
        {0, ""},
        {0.5 * kOneSecond, ""},
        {kOneSecond, "0"},
        {30 * kOneMinute + 59 * kOneSecond, "0"},
        {31 * kOneMinute, "1"},
        {2 * kOneHour + 45 * kOneMinute, "3"},
        {25 * kOneHour + 10 * kOneMinute, "25"},
    };
    for (const auto& [amount, text] : cases) {
        EXPECT_EQ(activityHoursText(amount), text) << amount;
    }
}

TEST_F(ActivityTest, TheCsvHasADateHeadingAndOneLinePerRowNamesOnlyWithoutData) {
    session(at(2024, 3, 11, 9), at(2024, 3, 11, 11, 45), design, coding, ann);
    session(at(2024, 3, 13, 9), at(2024, 3, 13, 9, 20), customerA, coding, ann);
    const Activity a = days();
    // There is one column per day bucket from the first to the last with time. An empty cell means
    // no time and 0 means time under half an hour, while a row with no data at all is just its
    // quoted name; lines end with CRLF.
    EXPECT_EQ(activityCsv(a, expandedRows(*projects), iso),
              "\"\",\"2024-03-11\",\"2024-03-12\",\"2024-03-13\"\r\n"
              "\"Projects\",\"3\",\"\",\"0\"\r\n"
              "\"Customer A\",\"3\",\"\",\"0\"\r\n"
              "\"Website\",\"3\",\"\",\"\"\r\n"
              "\"Design\",\"3\",\"\",\"\"\r\n"
              "\"Customer B\"\r\n");
    // A collapsed branch's rows are not given, so they are not written.
    EXPECT_EQ(activityCsv(a, {projects->root(), customerA, customerB}, iso),
              "\"\",\"2024-03-11\",\"2024-03-12\",\"2024-03-13\"\r\n"
              "\"Projects\",\"3\",\"\",\"0\"\r\n"
              "\"Customer A\",\"3\",\"\",\"0\"\r\n"
              "\"Customer B\"\r\n");
}

TEST_F(ActivityTest, WithoutSessionsTheRangeIsTheOneBucketOfDayZero) {
    const Activity a = weeks();
    EXPECT_EQ(a.count(), 1);
    // With no sessions the range is the single week bucket 0, which starts on Sunday 24 December
    // 1899.
    EXPECT_EQ(activityCsv(a, {projects->root()}, iso), "\"\",\"1899-12-24\"\r\n\"Projects\"\r\n");
}

TEST_F(ActivityTest, ARangeOverTwoCenturiesHoldsOnlyTheBucketsWithTime) {
    for (int year = 1901; year <= 2099; year += 2) {
        // One hour every other year from 1901 to 2099 gives 100 sessions.
        session(at(year, 6, 1, 9), at(year, 6, 1, 10), design, coding, ann);
    }
    const Activity a = days();
    // The range spans every day between the first and last session, yet amounts lists only the 100
    // days with time, for four categories: design, website, customerA and the root.
    EXPECT_GT(a.count(), 70000);
    EXPECT_EQ(a.categoriesWithData(), 4u);
    EXPECT_EQ(a.amounts(design, a.first, a.last).size(), 100u);
    const int june2001 = dayBucket(at(2001, 6, 1));
    // A 41-day window around June 2001 holds just one bucket with time.
    const Activity::Amounts near = a.amounts(projects->root(), june2001 - 20, june2001 + 20);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0].first, june2001);
    EXPECT_EQ(activityHoursText(near[0].second), "1");
}

} // namespace
} // namespace horvik::core::testing
