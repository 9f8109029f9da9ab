/*
 * Checks two length writers. lengthText writes a length in days as hours and minutes, rounded to
 * the nearest minute from whole seconds. elapsedText writes hours, minutes and truncated seconds.
 * Hours are not wrapped at 24, and a minus is written only when the written value is not zero.
 */
#include "core/time/LengthText.h"

#include "core/time/DateTime.h"

#include <gtest/gtest.h>

#include <limits>

using namespace horvik::core;

namespace {

// Builds a length in days: whole days plus the hours, minutes, seconds and milliseconds summed in
// milliseconds and divided by a day's milliseconds.
double length(int days, int h, int m, int s, int ms = 0) {
    return days + double(h * kMsPerHour + m * kMsPerMinute + s * kMsPerSecond + ms) / double(kMsPerDay);
}

} // namespace

TEST(LengthText, RoundsSecondsToTheNearestMinute) {
    struct Case {
        double days;
        const char* text;
    };
    // 29.999 s gives 0:00 because milliseconds are dropped before the seconds round. From 30 s up
    // the minute rounds up, and 59:30 carries into the next hour.
    const Case cases[] = {
        {0, "0:00"},
        {length(0, 0, 0, 29), "0:00"},
        {length(0, 0, 0, 29, 999), "0:00"}, // milliseconds are ignored, not rounded
        {length(0, 0, 0, 30), "0:01"},
        {length(0, 0, 0, 59), "0:01"},
        {length(0, 0, 1, 29), "0:01"},
        {length(0, 0, 59, 30), "1:00"}, // the minute carries into the hour
        {length(1, 2, 59, 30), "27:00"},
        {length(0, 36, 5, 0), "36:05"},
        {length(100, 0, 0, 0), "2400:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lengthText(c.days), c.text) << c.days;
    }
}

TEST(LengthText, SurvivesFloatingErrorOfDateTimeDifferences) {
    // Late date-times hold fewer fraction digits; 30 s computed as a difference is not exactly 30 s.
    const double start = encodeDateTime({2024, 3, 7, 10, 0, 0, 0});
    for (int i = 0; i < 1000; ++i) {
        // Starts stepped seven minutes apart vary the floating error of each difference. Every
        // difference must still read as 30 s, and as one hour and one second.
        const double s = start + i * kOneMinute * 7;
        ASSERT_EQ(lengthText(s + 30 * kOneSecond - s), "0:01") << i;
        ASSERT_EQ(elapsedText(s + kOneHour + kOneSecond - s), "1:00:01") << i;
    }
}

TEST(LengthText, WritesRunningTimesWithTruncatedSeconds) {
    EXPECT_EQ(elapsedText(0), "0:00:00");
    EXPECT_EQ(elapsedText(length(0, 0, 0, 59, 999)), "0:00:59");
    EXPECT_EQ(elapsedText(length(0, 9, 5, 7)), "9:05:07");
    EXPECT_EQ(elapsedText(length(1, 1, 1, 1)), "25:01:01");
}

TEST(LengthText, MarksNegativeLengthsWithAMinus) {
    EXPECT_EQ(lengthText(-length(0, 2, 0, 0)), "-2:00");
    EXPECT_EQ(lengthText(-length(0, 0, 0, 30)), "-0:01");
    // 29 s rounds to 0:00, so no minus is written.
    EXPECT_EQ(lengthText(-length(0, 0, 0, 29)), "0:00");
    EXPECT_EQ(elapsedText(-length(0, 0, 0, 5)), "-0:00:05");
    EXPECT_EQ(elapsedText(-length(0, 0, 0, 0, 400)), "0:00:00");
}

TEST(LengthText, WritesSomethingForNonsenseValues) {
    EXPECT_EQ(lengthText(std::numeric_limits<double>::quiet_NaN()), "0:00");
    EXPECT_FALSE(lengthText(std::numeric_limits<double>::infinity()).empty());
    EXPECT_EQ(lengthText(-std::numeric_limits<double>::infinity())[0], '-');
    EXPECT_FALSE(elapsedText(1e300).empty());
}
