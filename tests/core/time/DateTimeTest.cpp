/*
 * Checks the date-time layer, where a value counts days from day 0 at the end of 1899 and its
 * fraction is the time of day, with no time zone involved. The tests cover the day count, round
 * trips, rounding to whole milliseconds before a value is split, weekdays, and month and year
 * bounds. They also cover validation that throws Error, ISO formatting and parsing, and the
 * clamping of values outside the calendar.
 */
#include "core/time/DateTime.h"
#include "core/time/DateTimeFormatter.h"
#include "core/util/Error.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

using namespace horvik::core;

namespace {

// Builds a date-time from calendar fields, with the time defaulting to midnight.
double dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return encodeDateTime({y, mo, d, h, mi, s, ms});
}

} // namespace

TEST(DateTime, CountsDaysFromTheEndOf1899) {
    struct Case {
        int y, m, d;
        double serial;
    };
    // 1900 is not a leap year, so day 60 is followed directly by day 61.
    const Case cases[] = {
        {1899, 12, 30, 0},     {1899, 12, 31, 1},       {1900, 1, 1, 2},
        {1900, 2, 28, 60},     {1900, 3, 1, 61}, // 1900 is no leap year: no 29 February in between
        {1970, 1, 1, 25569},   {2000, 2, 29, 36585},    {2000, 3, 1, 36586},
        {2000, 12, 31, 36891}, {2001, 1, 1, 36892},     {2024, 2, 29, 45351},
        {2024, 12, 31, 45657}, {9999, 12, 31, kMaxDay}, {1, 1, 1, kMinDay},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(decodeDateTime(c.serial), (CivilDateTime{c.y, c.m, c.d, 0, 0, 0, 0})) << c.serial;
    }
}

TEST(DateTime, RoundTripsEveryDayWithATimeOfDay) {
    // Walks every day from 0 through the end of 2100 and gives each a different hour, minute,
    // second and millisecond, so every field is exercised. dayNumber must return the whole day.
    for (int day = 0; day <= int(encodeDate(2100, 12, 31)); ++day) {
        CivilDateTime c = decodeDateTime(day);
        c.hour = day % 24;
        c.minute = day % 60;
        c.second = (day * 7) % 60;
        c.millisecond = day % 1000;
        const double value = encodeDateTime(c);
        ASSERT_EQ(decodeDateTime(value), c) << day;
        ASSERT_EQ(dayNumber(value), day);
    }
}

TEST(DateTime, IgnoresTheLocalTimeZoneOnDaylightSavingDays) {
    // 02:30 does not exist in Berlin on 31 March 2024 and 02:30 happens twice on 27 October; as plain local
    // date-times both days still have 24 hours and every value round-trips.
    const std::pair<double, double> days[] = {{encodeDate(2024, 3, 31), encodeDate(2024, 4, 1)},
                                              {encodeDate(2024, 10, 27), encodeDate(2024, 10, 28)}};
    for (const auto& [day, next] : days) {
        EXPECT_EQ(next - day, 1.0);
        // Adding an hour is plain arithmetic on the fraction, so 02:30 plus an hour is 03:30 on
        // any day.
        const double halfPastTwo = day + encodeTime(2, 30, 0);
        EXPECT_EQ(formatXmlDateTime(halfPastTwo).substr(11), "02:30:00");
        EXPECT_EQ(timeOfDay(halfPastTwo + kOneHour), encodeTime(3, 30, 0));
    }
}

TEST(DateTime, RoundsToTheMillisecondBeforeTakingApart) {
    // A tiny floating error below 09:05:00 must not read as 09:04:59.999, nor below midnight as the day before.
    const double nearlyNine = dt(2010, 3, 7, 9, 5) - 1e-10;
    EXPECT_EQ(decodeDateTime(nearlyNine), (CivilDateTime{2010, 3, 7, 9, 5, 0, 0}));
    EXPECT_EQ(formatXmlDateTime(nearlyNine), "2010-03-07 09:05:00");

    const double nearlyMidnight = encodeDate(2024, 3, 10) - 1e-10;
    EXPECT_EQ(dayNumber(nearlyMidnight), int(encodeDate(2024, 3, 10)));
    // Once rounded up, the value belongs to the day itself, a Sunday, weekday 1, at time 0.
    EXPECT_EQ(weekday(nearlyMidnight), 1);
    EXPECT_EQ(timeOfDay(nearlyMidnight), 0.0);

    // Half a millisecond before midnight rounds up into the next day; 0.4 ms stays in the old one.
    const double halfMs = 0.5 / double(kMsPerDay);
    EXPECT_EQ(decodeDateTime(encodeDate(2023, 12, 31) + 1 - 0.4 * halfMs).year, 2024);
    EXPECT_EQ(decodeDateTime(encodeDate(2023, 12, 31) + 1 - 1.2 * halfMs),
              (CivilDateTime{2023, 12, 31, 23, 59, 59, 999}));
}

TEST(DateTime, NamesWeekdaysFromSundayToSaturday) {
    struct Case {
        double date;
        int weekday;
    };
    // Weekdays run from 1 for Sunday to 7 for Saturday. Day 0 is a Saturday, and a value late in a
    // day still takes that day's weekday.
    const Case cases[] = {
        {encodeDate(1899, 12, 30), 7}, {encodeDate(1899, 12, 31), 1}, {encodeDate(1970, 1, 1), 5},
        {encodeDate(2000, 1, 1), 7},   {encodeDate(2024, 3, 6), 4},   {dt(2024, 3, 9, 23, 59, 59), 7},
        {encodeDate(2024, 3, 10), 1},  {encodeDate(1899, 12, 24), 1}, {encodeDate(1, 1, 1), 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(weekday(c.date), c.weekday) << formatXmlDateTime(c.date);
    }
}

TEST(DateTime, KnowsMonthLengthsAndLeapYears) {
    EXPECT_EQ(daysInMonth(1900, 2), 28);
    EXPECT_EQ(daysInMonth(2000, 2), 29);
    EXPECT_EQ(daysInMonth(2023, 2), 28);
    EXPECT_EQ(daysInMonth(2024, 2), 29);
    EXPECT_EQ(daysInMonth(2024, 4), 30);
    EXPECT_EQ(daysInMonth(2024, 12), 31);
    // Months outside 1..12 throw rather than wrap.
    EXPECT_THROW(daysInMonth(2024, 0), Error);
    EXPECT_THROW(daysInMonth(2024, 13), Error);
}

TEST(DateTime, RefusesToEncodeInvalidDatesAndTimes) {
    EXPECT_THROW(encodeDate(2023, 2, 29), Error);
    EXPECT_THROW(encodeDate(1900, 2, 29), Error);
    EXPECT_THROW(encodeDate(2024, 4, 31), Error);
    EXPECT_THROW(encodeDate(2024, 1, 0), Error);
    EXPECT_THROW(encodeDate(0, 1, 1), Error);
    EXPECT_THROW(encodeDate(10000, 1, 1), Error);
    EXPECT_THROW(encodeTime(24, 0, 0), Error);
    EXPECT_THROW(encodeTime(0, 60, 0), Error);
    EXPECT_THROW(encodeTime(0, 0, 60), Error);
    EXPECT_THROW(encodeTime(0, 0, 0, 1000), Error);
    EXPECT_THROW(encodeTime(-1, 0, 0), Error);
    EXPECT_THROW(encodeDateTime({2024, 3, 7, 25, 0, 0, 0}), Error);
    // The last valid time is one millisecond short of a whole day.
    EXPECT_EQ(encodeTime(23, 59, 59, 999), double(kMsPerDay - 1) / double(kMsPerDay));
}

TEST(DateTime, ComparesToTheSecondIgnoringMilliseconds) {
    EXPECT_TRUE(sameSecond(dt(2024, 3, 7, 9, 5, 0, 0), dt(2024, 3, 7, 9, 5, 0, 999)));
    EXPECT_FALSE(sameSecond(dt(2024, 3, 7, 9, 5, 0, 999), dt(2024, 3, 7, 9, 5, 1, 0)));
    EXPECT_FALSE(sameSecond(dt(2024, 3, 7, 9, 5, 0), dt(2024, 3, 8, 9, 5, 0)));
    // Values are rounded to the millisecond before they are compared, so noise just under a second
    // boundary still matches.
    EXPECT_TRUE(sameSecond(dt(2024, 3, 7, 9, 5, 1), dt(2024, 3, 7, 9, 5, 1) - 1e-10)); // float noise
    EXPECT_TRUE(sameDay(dt(2024, 3, 7), dt(2024, 3, 7, 23, 59, 59, 999)));
    EXPECT_FALSE(sameDay(dt(2024, 3, 7), dt(2024, 3, 6, 23, 59, 59, 999)));
}

TEST(DateTime, FindsMonthAndYearBoundaries) {
    // firstOfMonth wraps month numbers into neighbouring years. Month 0 is December of the year
    // before, 13 is January of the next, -11 is January of the year before, and -12 is December
    // two years back.
    EXPECT_EQ(firstOfMonth(2024, 0), encodeDate(2023, 12, 1));
    EXPECT_EQ(firstOfMonth(2024, 13), encodeDate(2025, 1, 1));
    EXPECT_EQ(firstOfMonth(2024, -11), encodeDate(2023, 1, 1));
    EXPECT_EQ(firstOfMonth(2024, -12), encodeDate(2022, 12, 1));
    EXPECT_EQ(firstOfMonth(dt(2024, 2, 29, 23, 59)), encodeDate(2024, 2, 1));
    EXPECT_EQ(lastOfMonth(dt(2024, 2, 10, 15)), encodeDate(2024, 2, 29));
    EXPECT_EQ(lastOfMonth(dt(1900, 2, 10, 15)), encodeDate(1900, 2, 28));
    EXPECT_EQ(firstOfYear(dt(2024, 12, 31, 23, 59, 59)), encodeDate(2024, 1, 1));
    EXPECT_EQ(lastOfYear(dt(2024, 1, 1)), encodeDate(2024, 12, 31));
}

TEST(DateTime, FormatsDateTimesWithoutMilliseconds) {
    // Milliseconds are dropped, not rounded, so 999 ms still formats as :00.
    EXPECT_EQ(formatXmlDateTime(dt(2010, 3, 7, 9, 5, 0, 999)), "2010-03-07 09:05:00");
    EXPECT_EQ(formatXmlDateTime(dt(999, 1, 2, 23, 59, 59)), "999-01-02 23:59:59"); // year not padded
    EXPECT_EQ(formatIsoDate(dt(2010, 3, 7, 23, 59, 59)), "2010-03-07");
    EXPECT_EQ(formatIsoTime(dt(2010, 3, 7, 0, 0, 7, 500)), "00:00:07");

    const IsoDateTimeFormatter iso;
    const DateTimeFormatter& formatter = iso;
    EXPECT_EQ(formatter.shortDate(dt(2024, 3, 7, 9, 5, 30)), "2024-03-07");
    EXPECT_EQ(formatter.time(dt(2024, 3, 7, 9, 5, 30)), "09:05:30");
    EXPECT_EQ(formatter.shortTime(dt(2024, 3, 7, 9, 5, 30)), "09:05");
}

TEST(DateTime, ParsesIsoDatesAndDateTimes) {
    EXPECT_EQ(parseIsoDate("2024-02-29"), encodeDate(2024, 2, 29));
    EXPECT_EQ(parseIsoDate("1900-03-01"), 61.0);
    EXPECT_EQ(parseIsoDate("999-01-02"), encodeDate(999, 1, 2));
    EXPECT_EQ(parseIsoDateTime("2024-02-29 23:59:59"), dt(2024, 2, 29, 23, 59, 59));
    // A T between date and time is accepted as well as a space.
    EXPECT_EQ(parseIsoDateTime("2024-02-29T00:00:00"), encodeDate(2024, 2, 29));

    // What the XML export writes reads back to the same second.
    const double written = dt(2010, 3, 7, 9, 5, 42);
    // The written form holds whole seconds, so a value with no milliseconds comes back unchanged.
    EXPECT_EQ(parseIsoDateTime(formatXmlDateTime(written)), written);
}

TEST(DateTime, RejectsMalformedOrOutOfRangeText) {
    // Single-digit months or days, other separators, a zero, five-digit or signed year,
    // surrounding spaces, trailing text and a time part are all refused.
    for (const char* text : {"", "2023-02-29", "1900-02-29", "2024-13-01", "2024-00-10", "2024-04-31", "2024-01-00",
                             "2024-1-01", "2024-01-1", "2024/01/01", "0000-01-01", "12345-01-01", "+024-01-01",
                             " 2024-01-01", "2024-01-01 ", "2024-01-01x", "2024-01-01 12:00:00"}) {
        EXPECT_FALSE(parseIsoDate(text)) << '"' << text << '"';
    }
    // A date-time needs one space or a T and a full hh:mm:ss within range. Fractional seconds and
    // trailing text are refused.
    for (const char* text :
         {"", "2024-01-01", "2024-01-01 ", "2024-01-01 24:00:00", "2024-01-01 12:60:00", "2024-01-01 12:00:60",
          "2024-01-01 12:00", "2024-01-01 1:00:00", "2024-01-01X12:00:00", "2024-01-01  12:00:00",
          "2024-01-01 12:00:00 ", "2024-01-01 12:00:00.5", "2023-02-29 12:00:00", "2024-01-01 12-00-00"}) {
        EXPECT_FALSE(parseIsoDateTime(text)) << '"' << text << '"';
    }
}

TEST(DateTime, ClampsValuesOutsideTheCalendarInsteadOfFailing) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(formatXmlDateTime(inf), "9999-12-31 23:59:59");
    EXPECT_EQ(formatXmlDateTime(1e300), "9999-12-31 23:59:59");
    EXPECT_EQ(formatXmlDateTime(-inf), "1-01-01 00:00:00");
    // NaN formats as day 0 at midnight, and toMilliseconds maps it to 0.
    EXPECT_EQ(formatXmlDateTime(std::numeric_limits<double>::quiet_NaN()), "1899-12-30 00:00:00");
    EXPECT_EQ(dayNumber(-1e300), kMinDay);
    EXPECT_EQ(toMilliseconds(std::numeric_limits<double>::quiet_NaN()), 0);

    // Before day 0 the fraction still counts forward from midnight.
    EXPECT_EQ(decodeDateTime(-0.25), (CivilDateTime{1899, 12, 29, 18, 0, 0, 0}));
    EXPECT_EQ(dayNumber(-0.25), -1);
}
