#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace horvik::core {

/// The offsets from UTC of one time zone, read from a compiled zone file (TZif, as under /usr/share/zoneinfo)
/// or from a POSIX TZ rule such as "CET-1CEST,M3.5.0,M10.5.0/3". Answering from the data alone, it needs no
/// process-wide zone state, so any thread may convert in any zone while the program's own local time stays as
/// it is. Times are seconds since 1970-01-01 00:00, on the UTC clock or on the zone's wall clock.
class ZoneRules {
public:
    /// None when the bytes are not a whole, consistent zone file.
    static std::optional<ZoneRules> fromTzif(std::string_view bytes);
    /// None when the text is not a rule this reader understands.
    static std::optional<ZoneRules> fromPosix(std::string_view rule);

    /// Seconds to add to a UTC instant to get the zone's wall clock.
    std::int32_t offsetAt(std::int64_t utc) const;
    /// The instant of a wall-clock time. A wall time that a clock change repeats is its first occurrence; one
    /// that a change skips is read on the clock before the change (02:30 on a spring-forward night is 03:30).
    std::int64_t wallToUtc(std::int64_t wall) const;

private:
    /// A yearly change day: day of year (Julian, no 29 February; or zero-based counting it) or month/week/day.
    struct RuleDay {
        enum class Kind { Julian1, Zero, MonthWeek } kind = Kind::MonthWeek;
        int day = 0;              // Julian1: 1..365; Zero: 0..365; MonthWeek: weekday 0 = Sunday
        int month = 0;            // MonthWeek only
        int week = 0;             // 1..5, 5 = the last one
        std::int32_t time = 7200; // seconds after local midnight, may be negative or beyond a day
    };
    /// The POSIX rule that continues after the last listed transition.
    struct Posix {
        std::int32_t stdOffset = 0;
        std::optional<std::int32_t> dstOffset; // none: no daylight saving
        RuleDay start;
        RuleDay end;
        std::int32_t offsetAt(std::int64_t utc) const;
    };
    static std::optional<Posix> parsePosix(std::string_view rule);
    static std::int64_t changeAt(int year, const RuleDay& day, std::int32_t offsetBefore);

    std::vector<std::int64_t> m_transitions; // UTC instants, ascending
    std::vector<std::int32_t> m_offsetAfter; // the offset in force from each transition on
    std::int32_t m_initialOffset = 0;        // before the first transition
    std::optional<Posix> m_tail;
};

} // namespace horvik::core
