/*
 * Counts consecutive failed periodic saves to choose the delay before the next attempt and to
 * decide when to warn.
 */
#include "core/shell/SyncSchedule.h"

namespace horvik::core {

SyncSchedule::Next SyncSchedule::record(bool success) {
    m_failures = success ? 0 : m_failures + 1;
    // The fourth failure in a row resets the count, so the next failure starts a new round of
    // retries.
    if (m_failures >= kFailuresBeforeWarning) {
        m_failures = 0;
        return {m_interval, true};
    }
    return {m_failures == 0 ? m_interval : kRetryInterval, false};
}

} // namespace horvik::core
