#pragma once

#include "core/model/AwayTime.h"

#include <optional>

namespace horvik::core {

/// Where the program learns how long the user has not touched keyboard or mouse. A desktop may not say; then
/// only suspends (found by the clocks) count as away time.
class AwaySource {
public:
    virtual ~AwaySource() = default;
    /// Seconds since the last input, or none when this desktop does not tell.
    virtual std::optional<double> idleSeconds() = 0;
    /// Whether the user is away by the desktop's word: the screen is locked or the machine is going to sleep.
    virtual bool away() { return false; }
};

/// A source that never knows: the fallback that works everywhere.
class NoIdleSource final : public AwaySource {
public:
    std::optional<double> idleSeconds() override { return std::nullopt; }
};

/// What the shell reads on each tick.
struct AwaySample {
    double localNow = 0;      ///< the clock's "now" (days, local time): what stretches are reported in
    double utcSeconds = 0;    ///< wall clock in UTC seconds: jumps over a suspend, not over a daylight-saving change
    double steadySeconds = 0; ///< monotonic clock: stands still while the machine sleeps
    std::optional<double> idleSeconds;
    bool away = false; ///< locked or going to sleep
};

/// Finds away stretches from periodic samples: input idle for at least the minimum (reported once the user is
/// back), a locked screen or a sleep the desktop announced (reported when it ends, if it lasted the minimum),
/// and a wall clock that ran on while the monotonic clock stood still (a suspend or hibernation, reported at the
/// first tick after it unless the screen is still locked). Stretches that meet are reported as one.
class AwayDetector {
public:
    explicit AwayDetector(double minimumSeconds) : m_minimum(minimumSeconds) {}
    void setMinimumSeconds(double seconds) { m_minimum = seconds; }
    double minimumSeconds() const { return m_minimum; }

    /// Feeds one sample; returns a stretch when the user has just come back from one.
    std::optional<AwayStretch> tick(const AwaySample& sample);

private:
    double m_minimum;
    std::optional<AwaySample> m_last;
    std::optional<double> m_idleSince; // local time the current idle stretch began, once it is long enough
    std::optional<double> m_awaySince; // local time the desktop said the user went away
};

} // namespace horvik::core
