#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Date-times are doubles: days since 30 December 1899 (day 0), the time of day as the fraction, already in
// local time. Everything here is plain arithmetic on that number; no time zone is ever consulted.
//
// Supported are the years 1 to 9999 of the proleptic Gregorian calendar. Before day 0 the fraction is taken
// mathematically (floor), so -0.25 is 29 December 1899 18:00. Values outside the supported range, infinities
// and NaN never crash: conversions clamp them into range (NaN counts as day 0).

namespace horvik::core {

inline constexpr std::int64_t kMsPerSecond = 1000;
inline constexpr std::int64_t kMsPerMinute = 60 * kMsPerSecond;
inline constexpr std::int64_t kMsPerHour = 60 * kMsPerMinute;
inline constexpr std::int64_t kMsPerDay = 24 * kMsPerHour;
inline constexpr double kHoursPerDay = 24.0;
inline constexpr double kMinutesPerDay = 24.0 * 60.0;
inline constexpr double kSecondsPerDay = 24.0 * 60.0 * 60.0;

/// One second, one minute and one hour as date-time lengths (days).
inline constexpr double kOneSecond = 1.0 / kSecondsPerDay;
inline constexpr double kOneMinute = 1.0 / kMinutesPerDay;
inline constexpr double kOneHour = 1.0 / kHoursPerDay;

/// Day numbers of 0001-01-01 and 9999-12-31.
inline constexpr int kMinDay = -693593;
inline constexpr int kMaxDay = 2958465;

/// A date-time taken apart. The default value is day 0 at midnight.
struct CivilDateTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(const CivilDateTime&) const = default;
};

bool isLeapYear(int year);
/// Throws Error for a month outside 1..12.
int daysInMonth(int year, int month);
bool isValidDate(int year, int month, int day);
bool isValidTime(int hour, int minute, int second, int millisecond);

/// The date at midnight. Throws Error when the date is not a valid calendar date in years 1..9999.
double encodeDate(int year, int month, int day);
/// The time of day as a fraction of a day. Throws Error unless 0..23, 0..59, 0..59, 0..999.
double encodeTime(int hour, int minute, int second, int millisecond = 0);
/// Throws Error like encodeDate and encodeTime.
double encodeDateTime(const CivilDateTime& c);
/// Rounds to the nearest millisecond first, so 09:04:59.9999997 reads as 09:05:00.000.
CivilDateTime decodeDateTime(double dateTime);

/// A date-time or length in whole milliseconds, rounded to the nearest one (clamped, NaN gives 0).
std::int64_t toMilliseconds(double days);
/// The whole day of a date-time (floor after rounding to the millisecond, so it agrees with decodeDateTime).
int dayNumber(double dateTime);
/// The time of day of a date-time, 0 <= result < 1.
double timeOfDay(double dateTime);
/// 1 = Sunday ... 7 = Saturday.
int weekday(double dateTime);
bool sameDay(double a, double b);
/// Same day, hour, minute and second; milliseconds are ignored.
bool sameSecond(double a, double b);

/// Midnight of the first of the given month; a month outside 1..12 carries into the year (0 = December of
/// year - 1, 13 = January of year + 1), so "the month before" and "the month after" need no special case.
double firstOfMonth(int year, int month);
/// Midnight of the first day of the month of a date-time.
double firstOfMonth(double dateTime);
/// Midnight of the last day of the month of a date-time.
double lastOfMonth(double dateTime);
/// Midnight of 1 January / 31 December of the year of a date-time.
double firstOfYear(double dateTime);
double lastOfYear(double dateTime);

/// "2010-03-07 09:05:00": year not padded, milliseconds dropped (not rounded).
std::string formatXmlDateTime(double dateTime);
/// "2010-03-07" (year padded to four digits).
std::string formatIsoDate(double dateTime);
/// "09:05:00", milliseconds dropped.
std::string formatIsoTime(double dateTime);

/// "YYYY-MM-DD" (a year of 1 to 4 digits, two-digit month and day); nothing else, no blanks.
std::optional<double> parseIsoDate(std::string_view text);
/// "YYYY-MM-DD hh:mm:ss" or "YYYY-MM-DDThh:mm:ss", two digits each for the time.
std::optional<double> parseIsoDateTime(std::string_view text);

} // namespace horvik::core
