/*
 * Feeds SyncSchedule success and failure records and checks the interval and warn flag each record
 * returns, along with the failure count it keeps between calls.
 */
#include "core/shell/SyncSchedule.h"

#include <gtest/gtest.h>

using namespace horvik::core;

TEST(SyncSchedule, RetriesThreeTimesQuicklyThenWarnsOnceAndWaitsTheFullInterval) {
    SyncSchedule s(60000);
    EXPECT_EQ(s.record(true).interval, 60000);
    for (int i = 0; i < 3; ++i) {
        const auto next = s.record(false);
        EXPECT_EQ(next.interval, SyncSchedule::kRetryInterval) << i;
        EXPECT_FALSE(next.warn) << i;
    }
    // The fourth failure in a row warns, returns the full 60000 interval and resets the count to
    // 0, so a new round begins.
    const auto fourth = s.record(false);
    EXPECT_TRUE(fourth.warn);
    EXPECT_EQ(fourth.interval, 60000);
    EXPECT_EQ(s.failures(), 0);
    // The fifth failure starts a new round of quick retries without a warning.
    const auto fifth = s.record(false);
    EXPECT_FALSE(fifth.warn);
    EXPECT_EQ(fifth.interval, SyncSchedule::kRetryInterval);
}

TEST(SyncSchedule, ASuccessResetsTheCount) {
    SyncSchedule s;
    s.record(false);
    s.record(false);
    s.record(false);
    EXPECT_EQ(s.record(true).interval, SyncSchedule::kDefaultInterval);
    EXPECT_FALSE(s.record(false).warn);
    EXPECT_EQ(s.failures(), 1);
    // An interval set during a round of failures is the one returned with the next warning.
    s.setInterval(120000);
    s.record(false);
    s.record(false);
    EXPECT_EQ(s.record(false).interval, 120000) << "the changed interval follows the warning";
}
