/*
 * Builds a zone's offset rules from TZif bytes or a POSIX TZ rule, then answers the UTC offset in
 * seconds at an instant counted in seconds since 1970. fromTzif reads the header, passes over the
 * 32-bit block of version 2 and later files to read the 64-bit one, and keeps the ascending
 * transition times with the offset in force after each one, plus the footer's POSIX rule for times
 * after the last transition. fromPosix keeps only such a rule. offsetAt searches the transitions
 * and falls back to the rule, and wallToUtc inverts it for wall-clock seconds. Malformed input
 * gives nullopt.
 */
#include "core/time/ZoneRules.h"

#include "core/time/DateTime.h"

#include <algorithm>
#include <cstring>

namespace horvik::core {

namespace {

constexpr std::int64_t kDaySeconds = 86400;
// Day number of 1 January 1970 in the program's day count.
constexpr int kEpochDay = 25569;
// No zone is further than this from UTC; a larger offset marks a damaged file.
constexpr std::int32_t kMaxOffset = 26 * 3600;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    // The bool adds -1 exactly when truncation rounded upward: -1 / 86400 gives 0 - 1 = -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

/// Days since 1970 of a civil date.
std::int64_t epochDay(int year, int month, int day) {
    // encodeDate throws Error for an invalid date or a year outside 1..9999.
    return static_cast<std::int64_t>(encodeDate(year, month, day)) - kEpochDay;
}

int yearOf(std::int64_t seconds) {
    // Converts seconds to a day since 1970, then to the program's day count; decodeDateTime clamps
    // out-of-range values.
    return decodeDateTime(static_cast<double>(kEpochDay + floorDiv(seconds, kDaySeconds))).year;
}

/// Big-endian reads that fail, rather than read past the end, on a short buffer.
class Bytes {
public:
    explicit Bytes(std::string_view b) : m_b(b) {}
    // Compared against the remaining length rather than through m_pos + n, so a huge count taken
    // from a file cannot overflow the sum.
    bool has(std::uint64_t n) const { return n <= m_b.size() - m_pos; }
    bool skip(std::uint64_t n) {
        if (!has(n)) {
            return false;
        }
        m_pos += static_cast<std::size_t>(n);
        return true;
    }
    // Reads `width` bytes, most significant first, with no bounds check of its own; callers check
    // has() beforehand.
    std::uint64_t be(int width) {
        std::uint64_t v = 0;
        for (int i = 0; i < width; ++i) {
            v = (v << 8) | static_cast<unsigned char>(m_b[m_pos++]);
        }
        return v;
    }
    std::string_view rest() const { return m_b.substr(m_pos); }
    std::size_t pos() const { return m_pos; }

private:
    std::string_view m_b;
    std::size_t m_pos = 0;
};

struct Counts {
    // The six header counts, in the file's order: UT indicators, standard indicators, leap
    // seconds, transition times, local time types and abbreviation characters.
    std::uint64_t isut, isstd, leap, time, type, chars;
};

std::optional<Counts> header(Bytes& in, char& version) {
    // 44 bytes: a 4-byte magic, a version byte, 15 reserved bytes and six 4-byte counts.
    if (!in.has(44) || in.rest().substr(0, 4) != "TZif") {
        return std::nullopt;
    }
    in.skip(4);
    version = static_cast<char>(in.be(1));
    in.skip(15);
    Counts c{in.be(4), in.be(4), in.be(4), in.be(4), in.be(4), in.be(4)};
    // At least one type is needed, because offsets[0] becomes the initial offset. Each indicator
    // count must be either 0 or equal to the type count.
    if (c.type == 0 || (c.isut != 0 && c.isut != c.type) || (c.isstd != 0 && c.isstd != c.type)) {
        return std::nullopt;
    }
    return c;
}

/// A POSIX TZ rule read left to right.
class RuleText {
public:
    explicit RuleText(std::string_view t) : m_t(t) {}
    bool atEnd() const { return m_i == m_t.size(); }
    char peek() const { return atEnd() ? '\0' : m_t[m_i]; }
    bool eat(char ch) {
        if (peek() != ch) {
            return false;
        }
        ++m_i;
        return true;
    }
    bool name() {
        if (eat('<')) {
            // The bracketed form accepts any non-empty text up to '>', such as "<+03>"; the other
            // form needs at least three letters.
            const std::size_t close = m_t.find('>', m_i);
            if (close == std::string_view::npos || close == m_i) {
                return false;
            }
            m_i = close + 1;
            return true;
        }
        std::size_t n = 0;
        while (!atEnd() && ((peek() >= 'A' && peek() <= 'Z') || (peek() >= 'a' && peek() <= 'z'))) {
            ++m_i;
            ++n;
        }
        return n >= 3;
    }
    std::optional<int> number(int maxValue) {
        int v = 0;
        std::size_t n = 0;
        // At most four digits, and the value must not exceed maxValue.
        while (!atEnd() && peek() >= '0' && peek() <= '9' && n < 4) {
            v = v * 10 + (peek() - '0');
            ++m_i;
            ++n;
        }
        if (n == 0 || v > maxValue) {
            return std::nullopt;
        }
        return v;
    }
    /// [+-]hh[:mm[:ss]] in seconds.
    std::optional<std::int32_t> clock(int maxHours) {
        int sign = 1;
        if (eat('-')) {
            sign = -1;
        } else {
            eat('+');
        }
        // For example, "-5:30" reads as -(5 * 3600 + 30 * 60) = -19800.
        const auto h = number(maxHours);
        if (!h) {
            return std::nullopt;
        }
        std::int32_t seconds = *h * 3600;
        for (int factor : {60, 1}) {
            if (!eat(':')) {
                break;
            }
            const auto part = number(59);
            if (!part) {
                return std::nullopt;
            }
            seconds += *part * factor;
        }
        return sign * seconds;
    }
    // Tells an explicit DST offset apart from the ',' that starts the change rules.
    bool startsClock() const { return peek() == '+' || peek() == '-' || (peek() >= '0' && peek() <= '9'); }

private:
    std::string_view m_t;
    std::size_t m_i = 0;
};

} // namespace

std::optional<ZoneRules> ZoneRules::fromTzif(std::string_view bytes) {
    Bytes in(bytes);
    char version = 0;
    auto counts = header(in, version);
    if (!counts) {
        return std::nullopt;
    }
    int timeWidth = 4;
    // A version-1 file has a version byte of 0, so only files with a version byte of '2' or higher
    // take this branch.
    if (version >= '2') {
        // The second block repeats the data with 64-bit times and is followed by the rule for later times.
        const Counts& c = *counts;
        // In the 32-bit block each transition takes 4 bytes plus a 1-byte type index, each type
        // takes 6 bytes, and each leap record takes 4 + 4.
        if (!in.skip(c.time * 5 + c.type * 6 + c.chars + c.leap * 8 + c.isstd + c.isut)) {
            return std::nullopt;
        }
        counts = header(in, version);
        if (!counts) {
            return std::nullopt;
        }
        timeWidth = 8;
    }
    const Counts& c = *counts;
    // With 8-byte times a transition takes 9 bytes and a leap record 12.
    const std::uint64_t body =
        c.time * (timeWidth + 1) + c.type * 6 + c.chars + c.leap * (timeWidth + 4) + c.isstd + c.isut;
    if (c.type > 256 || !in.has(body)) {
        return std::nullopt;
    }
    ZoneRules rules;
    rules.m_transitions.reserve(c.time);
    for (std::uint64_t i = 0; i < c.time; ++i) {
        const std::uint64_t raw = in.be(timeWidth);
        // 4-byte times are sign-extended, so times before 1970 stay negative.
        const std::int64_t t = timeWidth == 4 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(raw))
                                              : static_cast<std::int64_t>(raw);
        // Transitions must rise strictly, because offsetAt's upper_bound depends on that order.
        if (!rules.m_transitions.empty() && t <= rules.m_transitions.back()) {
            return std::nullopt;
        }
        rules.m_transitions.push_back(t);
    }
    std::vector<std::uint8_t> typeOf(c.time);
    for (std::uint8_t& type : typeOf) {
        type = static_cast<std::uint8_t>(in.be(1));
        if (type >= c.type) {
            return std::nullopt;
        }
    }
    std::vector<std::int32_t> offsets(c.type);
    for (std::int32_t& offset : offsets) {
        offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.be(4)));
        in.skip(2); // daylight-saving flag and abbreviation index: the offset is all a conversion needs
        if (offset < -kMaxOffset || offset > kMaxOffset) {
            return std::nullopt;
        }
    }
    in.skip(c.chars + c.leap * (timeWidth + 4) + c.isstd + c.isut);
    // The header check guarantees c.type >= 1; type 0 applies before the first transition.
    rules.m_initialOffset = offsets[0];
    for (const std::uint8_t type : typeOf) {
        rules.m_offsetAfter.push_back(offsets[type]);
    }
    if (timeWidth == 8) {
        const std::string_view footer = in.rest();
        // The footer is a POSIX rule between two newlines; "\n\n" means there is no rule and
        // leaves m_tail empty.
        if (footer.size() < 2 || footer.front() != '\n') {
            return std::nullopt;
        }
        const std::size_t close = footer.find('\n', 1);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        if (close > 1) {
            rules.m_tail = parsePosix(footer.substr(1, close - 1));
            if (!rules.m_tail) {
                return std::nullopt;
            }
        }
    }
    return rules;
}

std::optional<ZoneRules> ZoneRules::fromPosix(std::string_view rule) {
    auto tail = parsePosix(rule);
    if (!tail) {
        return std::nullopt;
    }
    ZoneRules rules;
    rules.m_initialOffset = tail->stdOffset;
    rules.m_tail = tail;
    return rules;
}

// For example, "EST5EDT,M3.2.0,M11.1.0" gives a standard offset of -18000, a DST offset of -14400
// (the one-hour default), a start on March's second Sunday and an end on November's first Sunday.
std::optional<ZoneRules::Posix> ZoneRules::parsePosix(std::string_view rule) {
    RuleText in(rule);
    Posix p;
    if (!in.name()) {
        return std::nullopt;
    }
    // A POSIX offset counts west of Greenwich as positive: the opposite of an offset from UTC.
    const auto stdOffset = in.clock(24);
    if (!stdOffset) {
        return std::nullopt;
    }
    p.stdOffset = -*stdOffset;
    if (in.atEnd()) {
        return p;
    }
    if (!in.name()) {
        return std::nullopt;
    }
    p.dstOffset = p.stdOffset + 3600;
    if (in.startsClock()) {
        const auto dst = in.clock(24);
        if (!dst) {
            return std::nullopt;
        }
        p.dstOffset = -*dst;
    }
    // Three forms: Jn counts 1..365 and never counts 29 February; a plain n counts 0..365 and
    // includes it; Mm.w.d gives the month, the week (5 = last) and the weekday (0 = Sunday).
    auto day = [&](RuleDay& d) {
        if (in.eat('J')) {
            const auto n = in.number(365);
            d.kind = RuleDay::Kind::Julian1;
            d.day = n.value_or(0);
            return n.has_value() && *n >= 1;
        }
        if (in.eat('M')) {
            const auto m = in.number(12);
            const auto w = in.eat('.') ? in.number(5) : std::nullopt;
            const auto wd = in.eat('.') ? in.number(6) : std::nullopt;
            if (!m || *m < 1 || !w || *w < 1 || !wd) {
                return false;
            }
            // d.time is passed back in, so a time that is already set survives the reassignment.
            d = {RuleDay::Kind::MonthWeek, *wd, *m, *w, d.time};
            return true;
        }
        const auto n = in.number(365);
        d.kind = RuleDay::Kind::Zero;
        d.day = n.value_or(0);
        return n.has_value();
    };
    auto dayAndTime = [&](RuleDay& d) {
        if (!in.eat(',') || !day(d)) {
            return false;
        }
        if (in.eat('/')) {
            // Change times may run up to 167 hours and may be negative.
            const auto time = in.clock(167);
            if (!time) {
                return false;
            }
            d.time = *time;
        }
        return true;
    };
    if (in.atEnd()) {
        // No rule given: the rule the C libraries assume for such a zone.
        p.start = {RuleDay::Kind::MonthWeek, 0, 3, 2, 7200};
        p.end = {RuleDay::Kind::MonthWeek, 0, 11, 1, 7200};
        return p;
    }
    if (!dayAndTime(p.start) || !dayAndTime(p.end) || !in.atEnd()) {
        return std::nullopt;
    }
    return p;
}

std::int64_t ZoneRules::changeAt(int year, const RuleDay& d, std::int32_t offsetBefore) {
    std::int64_t day = 0;
    switch (d.kind) {
    case RuleDay::Kind::Julian1:
        // Day 60 is always 1 March, so in leap years it moves one past the count from 1 January.
        day = epochDay(year, 1, 1) + d.day - 1 + (isLeapYear(year) && d.day >= 60 ? 1 : 0);
        break;
    case RuleDay::Kind::Zero:
        day = epochDay(year, 1, 1) + d.day;
        break;
    case RuleDay::Kind::MonthWeek: {
        const std::int64_t first = epochDay(year, d.month, 1);
        const int firstWeekday = weekday(static_cast<double>(first + kEpochDay)) - 1; // 0 = Sunday
        // The first matching weekday, then (week - 1) weeks later, stepped back into the month.
        // For M3.2.0 in 2024, 1 March was a Friday (5): 1 + (0 - 5 + 7) % 7 + 7 = 10, so 10 March.
        int dayOfMonth = 1 + (d.day - firstWeekday + 7) % 7 + (d.week - 1) * 7;
        while (dayOfMonth > daysInMonth(year, d.month)) {
            dayOfMonth -= 7;
        }
        day = first + dayOfMonth - 1;
        break;
    }
    }
    // The rule's day and time are local on the clock before the change, so subtracting that offset
    // gives UTC seconds.
    return day * kDaySeconds + d.time - offsetBefore;
}

std::int32_t ZoneRules::Posix::offsetAt(std::int64_t utc) const {
    if (!dstOffset) {
        return stdOffset;
    }
    // The year is taken on standard local time. When the start comes after the end in the year
    // (the southern hemisphere), DST is in force outside [ends, begins).
    const int year = yearOf(utc + stdOffset);
    const std::int64_t begins = changeAt(year, start, stdOffset);
    const std::int64_t ends = changeAt(year, end, *dstOffset);
    const bool dst = begins < ends ? (begins <= utc && utc < ends) : !(ends <= utc && utc < begins);
    return dst ? *dstOffset : stdOffset;
}

std::int32_t ZoneRules::offsetAt(std::int64_t utc) const {
    if (m_transitions.empty() || utc >= m_transitions.back()) {
        if (m_tail) {
            return m_tail->offsetAt(utc);
        }
        return m_transitions.empty() ? m_initialOffset : m_offsetAfter.back();
    }
    // The first transition after utc; the one before it applies, so at exactly a transition time
    // the new offset is already in force.
    const auto after = std::upper_bound(m_transitions.begin(), m_transitions.end(), utc);
    if (after == m_transitions.begin()) {
        return m_initialOffset;
    }
    return m_offsetAfter[static_cast<std::size_t>(after - m_transitions.begin() - 1)];
}

std::int64_t ZoneRules::wallToUtc(std::int64_t wall) const {
    // No two changes lie within a day of each other, and no offset reaches a day: the offsets in force a day
    // before and a day after are the only ones this wall time can be on.
    const std::int32_t before = offsetAt(wall - kDaySeconds);
    const std::int32_t after = offsetAt(wall + kDaySeconds);
    // A candidate offset is consistent when the instant it yields really carries that offset.
    const bool onBefore = offsetAt(wall - before) == before;
    const bool onAfter = offsetAt(wall - after) == after;
    if (onBefore && onAfter) {
        // The larger offset subtracts more, so it gives the earlier of the two instants.
        return wall - std::max(before, after); // repeated: the earlier instant
    }
    if (onAfter) {
        return wall - after;
    }
    return wall - before; // on the clock before the change, also for a skipped time
}

} // namespace horvik::core
