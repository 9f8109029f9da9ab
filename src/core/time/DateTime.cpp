/*
 * Converts between the day-count date-times and civil dates, and formats and parses ISO text.
 * Every read first rounds to whole milliseconds and clamps into 0001-01-01 00:00:00.000 ..
 * 9999-12-31 23:59:59.999 through clampedMs, then splits day and time of day with floor division,
 * so a negative value falls on the day before. Civil conversions go through std::chrono's sys_days
 * by shifting the day count by kEpochOffset. The encoders validate and throw Error, while the
 * parsers return nullopt instead.
 */
#include "core/time/DateTime.h"

#include "core/util/Error.h"

#include <charconv>
#include <chrono>
#include <cmath>

namespace horvik::core {

namespace {

namespace chr = std::chrono;

// Day 0 (1899-12-30) lies this many days before the system clock's epoch (1970-01-01).
constexpr int kEpochOffset = 25569;

// The first millisecond of 0001-01-01; any earlier value is clamped here.
constexpr std::int64_t kMinMs = std::int64_t{kMinDay} * kMsPerDay;
// One millisecond before the midnight that follows 9999-12-31, so a clamped value still decodes to
// that day at 23:59:59.999 and never to year 10000.
constexpr std::int64_t kMaxMs = (std::int64_t{kMaxDay} + 1) * kMsPerDay - 1;
// Lengths may be as long as the whole supported range, in either direction.
constexpr double kMaxAbsDays = double(kMaxDay) - double(kMinDay) + 1.0;

// Division rounded toward minus infinity, where C++ division truncates toward zero: for a = -1 ms
// and b = kMsPerDay, a / b gives 0 but this gives -1, which puts the value on 29 December 1899.
// The divisor b must not be zero.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

// A date-time in milliseconds, clamped into the supported calendar range.
std::int64_t clampedMs(double dateTime) {
    // toMilliseconds has already mapped NaN to 0 and limited infinities, so only the calendar
    // bounds remain to check here; for example 1e9 days comes back as kMaxMs.
    std::int64_t ms = toMilliseconds(dateTime);
    if (ms < kMinMs) {
        return kMinMs;
    }
    if (ms > kMaxMs) {
        return kMaxMs;
    }
    return ms;
}

// Shifts the program's day count to days since 1970 for sys_days: day 25569 becomes 0, which is
// 1970-01-01. The day must lie inside the supported range, which the callers ensure by clamping.
chr::year_month_day civilOfDay(int day) {
    return chr::year_month_day{chr::sys_days{chr::days{day - kEpochOffset}}};
}

// The inverse of civilOfDay. It does no checking itself, so callers run isValidDate first;
// otherwise chrono would quietly normalise a date such as 2023-02-30.
int dayOfCivil(int year, int month, int day) {
    const chr::sys_days d{chr::year{year} / chr::month{unsigned(month)} / chr::day{unsigned(day)}};
    return int(d.time_since_epoch().count()) + kEpochOffset;
}

// The formatters below write into a stack buffer and build one string: an XML export formats two date-times
// per session, and a million sessions must not cost many million temporary strings.
char* putTwoDigits(char* p, int v) {
    p[0] = static_cast<char>('0' + v / 10);
    p[1] = static_cast<char>('0' + v % 10);
    return p + 2;
}

// A padded year is written as two pairs, so year 7 becomes "0007". Unpadded, to_chars writes "7";
// its limit of four characters holds because decoded years stay within 1..9999.
char* putDate(char* p, const CivilDateTime& c, bool padYear) {
    if (padYear) {
        p = putTwoDigits(p, c.year / 100);
        p = putTwoDigits(p, c.year % 100);
    } else {
        p = std::to_chars(p, p + 4, c.year).ptr;
    }
    *p++ = '-';
    p = putTwoDigits(p, c.month);
    *p++ = '-';
    return putTwoDigits(p, c.day);
}

char* putTime(char* p, const CivilDateTime& c) {
    p = putTwoDigits(p, c.hour);
    *p++ = ':';
    p = putTwoDigits(p, c.minute);
    *p++ = ':';
    return putTwoDigits(p, c.second);
}

// Reads exactly `width` decimal digits (or 1..width when `exact` is false) at `pos`, advancing it.
std::optional<int> readNumber(std::string_view text, std::size_t& pos, std::size_t width, bool exact = true) {
    int v = 0;
    std::size_t n = 0;
    while (n < width && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        v = v * 10 + (text[pos] - '0');
        ++pos;
        ++n;
    }
    if (n == 0 || (exact && n != width)) {
        return std::nullopt;
    }
    return v;
}

bool readChar(std::string_view text, std::size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

// Parses the date at the front of `text`, leaving `pos` after it.
std::optional<double> readDate(std::string_view text, std::size_t& pos) {
    // The year is not exact-width, so "7-01-01" is accepted as the year 7.
    const auto y = readNumber(text, pos, 4, false);
    if (!y || !readChar(text, pos, '-')) {
        return std::nullopt;
    }
    const auto m = readNumber(text, pos, 2);
    if (!m || !readChar(text, pos, '-')) {
        return std::nullopt;
    }
    const auto d = readNumber(text, pos, 2);
    // The calendar check comes before dayOfCivil, so "2023-02-29" gives nullopt rather than a
    // shifted date.
    if (!d || !isValidDate(*y, *m, *d)) {
        return std::nullopt;
    }
    return double(dayOfCivil(*y, *m, *d));
}

} // namespace

bool isLeapYear(int year) {
    return chr::year{year}.is_leap();
}

int daysInMonth(int year, int month) {
    if (month < 1 || month > 12) {
        throw Error("Invalid month " + std::to_string(month));
    }
    // year_month_day_last names the month's last day: February 2024 gives 29, February 2023 gives
    // 28.
    const chr::year_month_day_last last{chr::year{year} / chr::month{unsigned(month)} / chr::last};
    return int(unsigned(last.day()));
}

bool isValidDate(int year, int month, int day) {
    // The && short-circuits, so daysInMonth runs only once the month is known to be 1..12, and
    // this function never throws.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

bool isValidTime(int hour, int minute, int second, int millisecond) {
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 && millisecond >= 0 &&
           millisecond < 1000;
}

double encodeDate(int year, int month, int day) {
    if (!isValidDate(year, month, day)) {
        throw Error("Invalid date " + std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day));
    }
    return double(dayOfCivil(year, month, day));
}

double encodeTime(int hour, int minute, int second, int millisecond) {
    if (!isValidTime(hour, minute, second, millisecond)) {
        throw Error("Invalid time " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                    std::to_string(second) + "." + std::to_string(millisecond));
    }
    // The sum stays exact in integer milliseconds and is divided only once: 12:00:00.000 is
    // 43200000 / 86400000 = 0.5.
    const std::int64_t ms = hour * kMsPerHour + minute * kMsPerMinute + second * kMsPerSecond + millisecond;
    return double(ms) / double(kMsPerDay);
}

double encodeDateTime(const CivilDateTime& c) {
    // Check both halves before adding so an invalid time never hides behind a valid date.
    const double date = encodeDate(c.year, c.month, c.day);
    return date + encodeTime(c.hour, c.minute, c.second, c.millisecond);
}

CivilDateTime decodeDateTime(double dateTime) {
    const std::int64_t ms = clampedMs(dateTime);
    // floorDiv keeps rest within 0..kMsPerDay-1 for negative values: -0.25 is -21600000 ms, which
    // gives day -1 and a rest of 64800000, that is 18:00 on 1899-12-29.
    const std::int64_t day = floorDiv(ms, kMsPerDay);
    std::int64_t rest = ms - day * kMsPerDay;
    const chr::year_month_day ymd = civilOfDay(int(day));

    CivilDateTime c;
    c.year = int(ymd.year());
    c.month = int(unsigned(ymd.month()));
    c.day = int(unsigned(ymd.day()));
    c.hour = int(rest / kMsPerHour);
    rest %= kMsPerHour;
    c.minute = int(rest / kMsPerMinute);
    rest %= kMsPerMinute;
    c.second = int(rest / kMsPerSecond);
    c.millisecond = int(rest % kMsPerSecond);
    return c;
}

std::int64_t toMilliseconds(double days) {
    // NaN cannot be compared or rounded in any meaningful way, so it is read as day 0.
    if (std::isnan(days)) {
        return 0;
    }
    // Limiting the value before multiplying keeps llround within int64: infinities become about
    // 3.65 million days, which is roughly 3.2e14 ms.
    if (days > kMaxAbsDays) {
        days = kMaxAbsDays;
    } else if (days < -kMaxAbsDays) {
        days = -kMaxAbsDays;
    }
    return std::llround(days * double(kMsPerDay));
}

int dayNumber(double dateTime) {
    return int(floorDiv(clampedMs(dateTime), kMsPerDay));
}

double timeOfDay(double dateTime) {
    const std::int64_t ms = clampedMs(dateTime);
    // Same floor split as decodeDateTime, so a value of -0.25 gives 0.75.
    return double(ms - floorDiv(ms, kMsPerDay) * kMsPerDay) / double(kMsPerDay);
}

int weekday(double dateTime) {
    // Day 0, 1899-12-30, was a Saturday: its c_encoding is 6, which gives 7.
    const chr::weekday wd{chr::sys_days{chr::days{dayNumber(dateTime) - kEpochOffset}}};
    return int(wd.c_encoding()) + 1; // c_encoding: 0 = Sunday
}

bool sameDay(double a, double b) {
    return dayNumber(a) == dayNumber(b);
}

bool sameSecond(double a, double b) {
    return floorDiv(clampedMs(a), kMsPerSecond) == floorDiv(clampedMs(b), kMsPerSecond);
}

double firstOfMonth(int year, int month) {
    const int zeroBased = month - 1;
    // floorDiv carries the month into the year. Month 0 gives zeroBased -1, so the year goes down
    // by one and m = -1 + 12 + 1 = 12. Month 13 gives the next year's January. encodeDate still
    // throws when the year leaves 1..9999.
    const int y = year + int(floorDiv(zeroBased, 12));
    const int m = zeroBased - int(floorDiv(zeroBased, 12)) * 12 + 1;
    return encodeDate(y, m, 1);
}

double firstOfMonth(double dateTime) {
    const CivilDateTime c = decodeDateTime(dateTime);
    return encodeDate(c.year, c.month, 1);
}

double lastOfMonth(double dateTime) {
    const CivilDateTime c = decodeDateTime(dateTime);
    return encodeDate(c.year, c.month, daysInMonth(c.year, c.month));
}

double firstOfYear(double dateTime) {
    return encodeDate(decodeDateTime(dateTime).year, 1, 1);
}

double lastOfYear(double dateTime) {
    return encodeDate(decodeDateTime(dateTime).year, 12, 31);
}

// decodeDateTime clamps into the years 1..9999, so four digits always hold the year.
std::string formatXmlDateTime(double dateTime) {
    const CivilDateTime c = decodeDateTime(dateTime);
    // The longest text is "9999-12-31 23:59:59", 19 characters, so 24 bytes are enough.
    char buf[24];
    char* p = putDate(buf, c, false);
    *p++ = ' ';
    p = putTime(p, c);
    return {buf, p};
}

std::string formatIsoDate(double dateTime) {
    const CivilDateTime c = decodeDateTime(dateTime);
    char buf[16];
    // The date is always ten characters here, because the year is padded.
    return {buf, putDate(buf, c, true)};
}

std::string formatIsoTime(double dateTime) {
    const CivilDateTime c = decodeDateTime(dateTime);
    char buf[16];
    return {buf, putTime(buf, c)};
}

std::optional<double> parseIsoDate(std::string_view text) {
    std::size_t pos = 0;
    const auto date = readDate(text, pos);
    // The position check rejects any trailing text, such as a time after the date.
    if (!date || pos != text.size()) {
        return std::nullopt;
    }
    return date;
}

std::optional<double> parseIsoDateTime(std::string_view text) {
    std::size_t pos = 0;
    const auto date = readDate(text, pos);
    if (!date || !(readChar(text, pos, ' ') || readChar(text, pos, 'T'))) {
        return std::nullopt;
    }
    const auto h = readNumber(text, pos, 2);
    if (!h || !readChar(text, pos, ':')) {
        return std::nullopt;
    }
    const auto m = readNumber(text, pos, 2);
    if (!m || !readChar(text, pos, ':')) {
        return std::nullopt;
    }
    const auto s = readNumber(text, pos, 2);
    // The ranges are checked only after the shape is known to be right. isValidTime rejects
    // 24:00:00 and a 60th second, and no fractional seconds are accepted.
    if (!s || pos != text.size() || !isValidTime(*h, *m, *s, 0)) {
        return std::nullopt;
    }
    return *date + encodeTime(*h, *m, *s);
}

} // namespace horvik::core
