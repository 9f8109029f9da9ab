/*
 * Checks that PosixTimeZones maps wall-clock times in named zones to UTC across daylight-saving
 * changes, refuses names that are not zones, and keeps local conversions right while another
 * thread uses other zones.
 */
#include "platform/PosixTimeZones.h"

#include "core/time/DateTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace horvik;
using core::encodeDateTime;

namespace {

// Encodes calendar fields with seconds and milliseconds at zero.
double at(int y, int mo, int d, int h, int mi = 0) {
    return encodeDateTime({y, mo, d, h, mi, 0, 0});
}

TEST(PosixTimeZones, ConvertsNamedZonesAcrossTheirClockChanges) {
    const platform::PosixTimeZones zones;
    // Each case pairs a wall time with the UTC it must map to; in the Berlin gap 02:30 does not
    // exist and is read with the winter offset of +1, giving 01:30 UTC, while New York's repeated
    // 01:30 takes the summer offset of -4, giving 05:30.
    struct Case {
        const char* zone;
        double wall;
        double utc;
    } cases[] = {
        {"America/New_York", at(2024, 3, 10, 1, 30), at(2024, 3, 10, 6, 30)},
        {"America/New_York", at(2024, 3, 10, 3, 30), at(2024, 3, 10, 7, 30)},
        {"America/New_York", at(2024, 11, 3, 1, 30), at(2024, 11, 3, 5, 30)}, // repeated: the first one
        {"America/New_York", at(2024, 11, 3, 2, 30), at(2024, 11, 3, 7, 30)},
        {"Europe/Berlin", at(2024, 3, 31, 2, 30), at(2024, 3, 31, 1, 30)}, // skipped
        {"Australia/Sydney", at(2024, 1, 10, 12), at(2024, 1, 10, 1)},
        {"Asia/Kolkata", at(2024, 6, 1, 12), at(2024, 6, 1, 6, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(core::formatXmlDateTime(c.wall) + " " + c.zone);
        const auto utc = zones.zoneToUtc(c.zone, c.wall);
        ASSERT_TRUE(utc);
        EXPECT_EQ(core::toMilliseconds(*utc), core::toMilliseconds(c.utc));
    }
    // Path-like names, a bare region and the empty string must fail just like an unknown zone.
    for (const char* unknown : {"Mars/Olympus", "../../etc/passwd", "/etc/localtime", "America", ""}) {
        EXPECT_FALSE(zones.zoneToUtc(unknown, at(2024, 1, 1, 0))) << unknown;
    }
}

TEST(PosixTimeZones, ANamedZoneLeavesTheLocalTimeOfOtherThreadsAlone) {
    // Local time is Europe/Berlin in the tests; meanwhile another thread converts New York and Sydney times.
    const platform::PosixTimeZones zones;
    const double summerUtc = at(2024, 7, 1, 10);
    std::atomic<bool> stop{false};
    std::thread other([&] {
        const platform::PosixTimeZones own;
        while (!stop) {
            (void)own.zoneToUtc("America/New_York", at(2024, 7, 1, 12));
            const platform::PosixTimeZones fresh; // a new object reads its zone file again
            (void)fresh.zoneToUtc("Australia/Sydney", at(2024, 7, 1, 12));
        }
    });
    int wrong = 0;
    for (int i = 0; i < 20000; ++i) {
        // In Berlin summer time, +2, 10:00 UTC is 12:00 local, so each round checks both
        // directions and counts mismatches instead of stopping at the first.
        wrong += core::toMilliseconds(zones.utcToLocal(summerUtc)) != core::toMilliseconds(at(2024, 7, 1, 12));
        wrong += core::toMilliseconds(zones.localToUtc(at(2024, 7, 1, 12))) != core::toMilliseconds(summerUtc);
    }
    stop = true;
    other.join();
    EXPECT_EQ(wrong, 0);
}

} // namespace
