#include "core/shell/AwayDetector.h"

#include "core/time/DateTime.h"

#include <algorithm>

namespace horvik::core {

std::optional<AwayStretch> AwayDetector::tick(const AwaySample& sample) {
    std::optional<AwayStretch> found;
    if (m_last) {
        const double wall = sample.utcSeconds - m_last->utcSeconds;
        const double steady = sample.steadySeconds - m_last->steadySeconds;
        // The wall clock ran on without the monotonic one: the machine slept from the last tick until now.
        // Time set back, or forward by a little, is no away time.
        if (wall - steady >= m_minimum) {
            found = AwayStretch{m_last->localNow, sample.localNow};
            // Input idle across the sleep belongs to this stretch, not to a second one.
            if (m_idleSince) {
                found->from = std::min(found->from, *m_idleSince);
                m_idleSince.reset();
            }
            m_last = sample;
            return found;
        }
    }
    if (sample.idleSeconds) {
        const double idle = *sample.idleSeconds;
        if (idle >= m_minimum) {
            if (!m_idleSince) {
                m_idleSince = sample.localNow - idle / kSecondsPerDay;
            }
        } else if (m_idleSince) {
            // Back: the stretch ends at the input that ended the idle time.
            found = AwayStretch{*m_idleSince, sample.localNow - idle / kSecondsPerDay};
            m_idleSince.reset();
        }
    }
    m_last = sample;
    return found;
}

} // namespace horvik::core
