#pragma once

#include <cstdint>

namespace horvik::core {

/// When the periodic save runs next, and when a failing one is worth a warning: after a failure it retries
/// three times 2 seconds apart; the fourth failure in a row is reported once and the normal interval resumes.
class SyncSchedule {
public:
    static constexpr std::int32_t kDefaultInterval = 300000; // ms
    static constexpr std::int32_t kRetryInterval = 2000;
    static constexpr int kFailuresBeforeWarning = 4;

    explicit SyncSchedule(std::int32_t interval = kDefaultInterval) : m_interval(interval) {}

    std::int32_t interval() const { return m_interval; }
    void setInterval(std::int32_t ms) { m_interval = ms; }
    int failures() const { return m_failures; }

    struct Next {
        std::int32_t interval; // until the next attempt
        bool warn;             // show the write error now
    };
    /// Records the outcome of one attempt.
    Next record(bool success);

private:
    std::int32_t m_interval;
    int m_failures = 0;
};

} // namespace horvik::core
