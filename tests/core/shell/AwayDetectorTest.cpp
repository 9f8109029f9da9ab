#include "core/shell/AwayDetector.h"
#include "core/time/DateTime.h"

#include <gtest/gtest.h>

using namespace horvik::core;

namespace {

double noonPlus(double minutes) {
    return encodeDateTime({2024, 3, 13, 12, 0, 0, 0}) + minutes / kMinutesPerDay;
}

// A machine whose three clocks agree until a test makes them part.
struct Machine {
    AwayDetector detector{10 * 60.0};
    double local = noonPlus(0);
    double utc = 1'000'000;
    double steady = 500;
    double lastInputAgo = 0;
    bool away = false;

    std::optional<AwayStretch> run(double seconds, bool idleKnown = true) {
        local += seconds / kSecondsPerDay;
        utc += seconds;
        steady += seconds;
        lastInputAgo += seconds;
        return tick(idleKnown);
    }
    std::optional<AwayStretch> tick(bool idleKnown = true) {
        return detector.tick(
            {local, utc, steady, idleKnown ? std::optional<double>(lastInputAgo) : std::nullopt, away});
    }
};

void expectStretch(const std::optional<AwayStretch>& s, double fromMinutes, double toMinutes) {
    ASSERT_TRUE(s);
    EXPECT_TRUE(sameSecond(s->from, noonPlus(fromMinutes))) << formatXmlDateTime(s->from);
    EXPECT_TRUE(sameSecond(s->to, noonPlus(toMinutes))) << formatXmlDateTime(s->to);
}

} // namespace

TEST(AwayDetector, IdleInputCountsOnceTheUserIsBackAndOnlyFromTheMinimumOn) {
    Machine m;
    m.tick();
    m.run(3 * 60); // input at 12:03
    m.lastInputAgo = 0;
    for (int i = 0; i < 44; ++i) {
        EXPECT_FALSE(m.run(60)) << "still away at minute " << i;
    }
    m.lastInputAgo = 5; // input at 12:46:55, seen at 12:47
    expectStretch(m.tick(), 3, 47 - 5.0 / 60);
    EXPECT_FALSE(m.run(60)) << "reported once";

    m.lastInputAgo = 0;
    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(m.run(60));
    }
    m.lastInputAgo = 0;
    EXPECT_FALSE(m.run(60)) << "nine minutes is below the minimum";
}

TEST(AwayDetector, AWallClockThatRanOnWhileTheMonotonicOneStoodStillIsASuspend) {
    Machine m; // a desktop that does not tell idle time
    m.tick(false);
    m.run(3 * 60, false);
    m.local += 3.0 / 24; // asleep three hours
    m.utc += 3 * 3600;
    expectStretch(m.run(1, false), 3, 3 * 60 + 3 + 1.0 / 60);
    EXPECT_FALSE(m.run(1, false));

    // The clock put forward by a daylight-saving change, or set back: local time jumps, UTC and monotonic agree.
    m.local += 1.0 / 24;
    EXPECT_FALSE(m.run(1, false));
    m.utc -= 3600;
    m.local -= 1.0 / 24;
    EXPECT_FALSE(m.run(1, false));
    // A short sleep is no away time.
    m.utc += 9 * 60;
    m.local += 9.0 / kMinutesPerDay;
    EXPECT_FALSE(m.run(1, false));
}

TEST(AwayDetector, IdleTimeBeforeASuspendJoinsItsStretch) {
    Machine m;
    m.tick();
    m.run(12 * 60); // idle since 12:00, long enough at 12:12
    m.local += 1.0 / 24;
    m.utc += 3600;
    m.lastInputAgo = 0; // woken by a key
    expectStretch(m.run(1), 0, 72 + 1.0 / 60);
    EXPECT_FALSE(m.run(60));
}

TEST(AwayDetector, ALockedScreenIsAwayFromLockToUnlockAndJoinsIdleTimeAndSleepAroundIt) {
    Machine m; // input every tick: only the lock and the clocks say away
    const auto run = [&m](double seconds) {
        m.lastInputAgo = 0;
        return m.run(seconds);
    };
    run(0);
    run(3 * 60);
    m.away = true; // locked after 12:03, seen at the next tick (a second later in the program)
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(run(60)) << "still locked at minute " << i;
    }
    m.away = false;
    expectStretch(run(60), 4, 24);
    EXPECT_FALSE(run(60)) << "reported once";

    // A lock shorter than the minimum is no away time.
    m.away = true;
    run(60);
    m.away = false;
    EXPECT_FALSE(run(5 * 60));

    // The last input at 12:31, locked by the screensaver at 12:46, then two hours asleep, unlocked at 14:50:
    // one stretch from the last input on.
    m.lastInputAgo = 0;
    EXPECT_FALSE(m.run(14 * 60));
    m.away = true;
    EXPECT_FALSE(m.run(60)); // 12:46; it wakes at 14:46 to the locked screen
    m.local += 2.0 / 24;
    m.utc += 2 * 3600;
    EXPECT_FALSE(m.run(1));
    EXPECT_FALSE(m.run(3 * 60));
    m.away = false;
    m.lastInputAgo = 0;
    expectStretch(m.run(59), 31, 170);
}
