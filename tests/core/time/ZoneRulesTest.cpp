/*
 * Tests ZoneRules as built from a POSIX TZ string and from a version-2 zone file, probing
 * wallToUtc and offsetAt at and around each clock change. The helpers turn civil times into plain
 * second counts, so one call gives either a wall instant or a UTC instant depending on how the
 * test reads it. A hand-built zone file checks three things: explicit transitions, the POSIX rule
 * that takes over after the last transition, and refusal of every cut or inconsistent file.
 */
#include "core/time/ZoneRules.h"

#include "core/time/DateTime.h"

#include <gtest/gtest.h>

#include <string>

using namespace horvik::core;

namespace {

/// Seconds since 1970 of a civil time.
std::int64_t secs(int y, int mo, int d, int h, int mi = 0) {
    // No zone is applied. The day count is scaled to seconds and the hour and minute are added, so
    // the same helper serves for both wall and UTC values.
    return (static_cast<std::int64_t>(encodeDate(y, mo, d)) - 25569) * 86400 + h * 3600 + mi * 60;
}

TEST(ZoneRules, ReadsPosixRulesOnBothSidesOfEveryClockChange) {
    const auto berlin = ZoneRules::fromPosix("CET-1CEST,M3.5.0,M10.5.0/3");
    ASSERT_TRUE(berlin);
    // Each case pairs a wall time with the UTC instant expected from wallToUtc. For cases that are
    // not skipped, their difference must also be the offset that offsetAt reports at that UTC
    // instant.
    struct Case {
        const char* what;
        std::int64_t wall;
        std::int64_t utc;
        // A skipped wall time never occurs on the clock, so no UTC instant maps back to it and the
        // reverse check is left out.
        bool skipped = false;
    } cases[] = {
        {"winter", secs(2024, 1, 15, 12), secs(2024, 1, 15, 11)},
        {"summer", secs(2024, 7, 1, 12), secs(2024, 7, 1, 10)},
        {"just before spring forward", secs(2024, 3, 31, 1, 59), secs(2024, 3, 31, 0, 59)},
        {"skipped hour is read on the old clock", secs(2024, 3, 31, 2, 30), secs(2024, 3, 31, 1, 30), true},
        {"just after spring forward", secs(2024, 3, 31, 3), secs(2024, 3, 31, 1)},
        {"repeated hour is its first occurrence", secs(2024, 10, 27, 2, 30), secs(2024, 10, 27, 0, 30)},
        {"after the repeated hour", secs(2024, 10, 27, 3), secs(2024, 10, 27, 2)},
        {"last Sunday in a 5-Sunday month", secs(2026, 3, 29, 12), secs(2026, 3, 29, 10)},
        {"a day before it", secs(2026, 3, 28, 12), secs(2026, 3, 28, 11)},
    };
    // March 2026 has five Sundays, so M3.5.0 lands on the 29th. The case for the 28th shows that
    // the day before still uses winter time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(berlin->wallToUtc(c.wall), c.utc);
        if (!c.skipped) {
            // For the repeated October hour this checks the first occurrence: 02:30 at UTC 00:30
            // is still on +2.
            EXPECT_EQ(berlin->offsetAt(c.utc), c.wall - c.utc);
        }
    }
    // These are the exact seconds of each change. One second before 01:00 UTC the old offset
    // holds, and from 01:00 UTC the new one does.
    EXPECT_EQ(berlin->offsetAt(secs(2024, 3, 31, 1) - 1), 3600);
    EXPECT_EQ(berlin->offsetAt(secs(2024, 3, 31, 1)), 7200);
    EXPECT_EQ(berlin->offsetAt(secs(2024, 10, 27, 1) - 1), 7200);
    EXPECT_EQ(berlin->offsetAt(secs(2024, 10, 27, 1)), 3600);
}

TEST(ZoneRules, ReadsSouthernSummersFixedOffsetsAndDefaultRulesAndRefusesBrokenOnes) {
    // In the south summer spans New Year. Daylight time starts on the first Sunday of October and
    // ends on the first Sunday of April, so January is +11 and July is +10.
    const auto sydney = ZoneRules::fromPosix("AEST-10AEDT,M10.1.0,M4.1.0/3");
    ASSERT_TRUE(sydney);
    EXPECT_EQ(sydney->offsetAt(secs(2024, 1, 10, 0)), 11 * 3600);
    EXPECT_EQ(sydney->offsetAt(secs(2024, 7, 10, 0)), 10 * 3600);
    // At 20:00 UTC on 31 December the local date is already 1 January. The rule therefore has to
    // hold across both year boundaries.
    EXPECT_EQ(sydney->offsetAt(secs(2024, 12, 31, 20)), 11 * 3600); // around New Year in UTC and locally

    // The angle brackets quote a numeric name. The offset -5:30 means UTC+5:30, so 12:00 local is
    // 06:30 UTC.
    const auto india = ZoneRules::fromPosix("<+0530>-5:30");
    ASSERT_TRUE(india);
    EXPECT_EQ(india->wallToUtc(secs(2024, 6, 1, 12)), secs(2024, 6, 1, 6, 30));

    const auto julian = ZoneRules::fromPosix("XST3XDT,J60/0,300");
    ASSERT_TRUE(julian); // J60 is 1 March even in a leap year, here at midnight on the UTC-3 clock
    EXPECT_EQ(julian->offsetAt(secs(2024, 3, 1, 3)), -2 * 3600);
    // One second before the change the standard offset of UTC-3 still applies.
    EXPECT_EQ(julian->offsetAt(secs(2024, 3, 1, 3) - 1), -3 * 3600);

    const auto us = ZoneRules::fromPosix("EST5EDT"); // no rule: second Sunday in March to first in November
    ASSERT_TRUE(us);
    // In 2024 the second Sunday of March is the 10th. At 02:00 EST that is 07:00 UTC, when the
    // offset becomes -4.
    EXPECT_EQ(us->offsetAt(secs(2024, 3, 10, 7)), -4 * 3600);
    EXPECT_EQ(us->offsetAt(secs(2024, 3, 10, 7) - 1), -5 * 3600);

    // The inputs are: empty, a name too short, no offset, month 13, a start without an end, a bad
    // time, an unclosed bracket, and text after a valid rule.
    for (const char* broken : {"", "C-1", "CET", "CET-1CEST,M13.1.0,M10.5.0", "CET-1CEST,M3.5.0",
                               "CET-1CEST,M3.5.0,M10.5.0/x", "<CET-1", "CET-1CEST,M3.5.0,M10.5.0 trailing"}) {
        EXPECT_FALSE(ZoneRules::fromPosix(broken)) << broken;
    }
}

/// A zone file of version 2: a 32-bit block, then the 64-bit block with the given transitions and the rule.
std::string tzif(const std::vector<std::pair<std::int64_t, int>>& transitions, const std::vector<std::int32_t>& offsets,
                 const std::string& rule) {
    // Appends v as width big-endian bytes, taking the most significant byte first.
    auto put = [](std::string& out, std::uint64_t v, int width) {
        for (int i = width - 1; i >= 0; --i) {
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    };
    // Builds one data block: the magic, version and reserved bytes, then six 4-byte counts. Only
    // the transition count, the type count and four abbreviation bytes are nonzero.
    auto block = [&](int width) {
        std::string out = "TZif2" + std::string(15, '\0');
        // The 32-bit block carries no transitions. The offsets exist only in the 64-bit block, so
        // a reader that stops at the first block gets them wrong.
        const std::uint64_t count = width == 8 ? transitions.size() : 0;
        for (std::uint64_t n : {std::uint64_t{0}, std::uint64_t{0}, std::uint64_t{0}, count,
                                static_cast<std::uint64_t>(offsets.size()), std::uint64_t{4}}) {
            put(out, n, 4);
        }
        if (width == 8) {
            for (const auto& t : transitions) {
                put(out, static_cast<std::uint64_t>(t.first), 8);
            }
            for (const auto& t : transitions) {
                put(out, static_cast<std::uint64_t>(t.second), 1);
            }
        }
        // Each type record is a 4-byte UTC offset followed by a daylight flag of 0 and an
        // abbreviation index of 0.
        for (std::int32_t o : offsets) {
            put(out, static_cast<std::uint32_t>(o), 4);
            out += '\0';
            out += '\0';
        }
        // These are exactly the four abbreviation bytes that the header count announces.
        out += std::string("ZZZ\0", 4);
        return out;
    };
    // The POSIX rule footer is placed between two newlines after the 64-bit block.
    return block(4) + block(8) + "\n" + rule + "\n";
}

TEST(ZoneRules, ReadsAZoneFileAndContinuesWithItsRuleAfterTheLastChange) {
    // Until 2000 the zone was UTC-3; from then UTC-2; the rule takes over after 2010 with daylight saving.
    const std::string file =
        tzif({{secs(2000, 1, 1, 3), 1}, {secs(2010, 1, 1, 2), 0}}, {-3 * 3600, -2 * 3600}, "XST3XDT,M3.2.0,M11.1.0");
    // Type 1 (UTC-2) starts at 2000-01-01 03:00 UTC. Type 0 (UTC-3) returns at 2010-01-01 02:00
    // UTC, and after that the footer rule applies.
    const auto zone = ZoneRules::fromTzif(file);
    ASSERT_TRUE(zone);
    // 1990 comes before the first transition, so the first type, UTC-3, is used.
    EXPECT_EQ(zone->offsetAt(secs(1990, 6, 1, 0)), -3 * 3600);
    EXPECT_EQ(zone->offsetAt(secs(2005, 1, 1, 0)), -2 * 3600);
    // From here on the footer rule decides: January is standard time at -3 and July is summer time
    // at -2.
    EXPECT_EQ(zone->offsetAt(secs(2024, 1, 1, 0)), -3 * 3600);
    EXPECT_EQ(zone->offsetAt(secs(2024, 7, 1, 0)), -2 * 3600);
    // 2040 lies far past the last transition. 12:00 wall time at -2 gives 14:00 UTC.
    EXPECT_EQ(zone->wallToUtc(secs(2040, 7, 1, 12)), secs(2040, 7, 1, 14));

    // Cut anywhere, or with a type index past the table, the file is refused without reading past its end.
    for (std::size_t n = 0; n + 1 < file.size(); ++n) {
        // Every proper prefix of the file is tried, from zero bytes up to one byte short of the
        // full file.
        EXPECT_FALSE(ZoneRules::fromTzif(std::string_view(file).substr(0, n))) << n;
    }
    // The only transition names type 2, but the table holds just two types (0 and 1).
    EXPECT_FALSE(ZoneRules::fromTzif(tzif({{secs(2000, 1, 1, 3), 2}}, {0, 3600}, "")));
    // The transition times run backwards.
    EXPECT_FALSE(ZoneRules::fromTzif(tzif({{secs(2010, 1, 1, 3), 1}, {secs(2000, 1, 1, 3), 0}}, {0, 3600}, "")));
    // The magic is wrong, although the length would be enough for a header.
    EXPECT_FALSE(ZoneRules::fromTzif(std::string("TZjf2") + std::string(60, '\0')));
}

} // namespace
