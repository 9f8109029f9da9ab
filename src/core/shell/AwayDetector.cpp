#include "core/shell/AwayDetector.h"

#include "core/time/DateTime.h"

#include <algorithm>

namespace horvik::core {

std::optional<AwayStretch> AwayDetector::tick(const AwaySample& sample) {
    // The earliest known start of the current absence: idle input or the lock may have begun it.
    const auto earliest = [this](double from) {
        from = std::min(from, m_idleSince.value_or(from));
        from = std::min(from, m_awaySince.value_or(from));
        m_idleSince.reset();
        m_awaySince.reset();
        return from;
    };
    std::optional<AwayStretch> found;
    if (m_last) {
        const double wall = sample.utcSeconds - m_last->utcSeconds;
        const double steady = sample.steadySeconds - m_last->steadySeconds;
        // The wall clock ran on without the monotonic one: the machine slept from the last tick until now.
        // Time set back, or forward by a little, is no away time.
        if (wall - steady >= m_minimum) {
            const double from = earliest(m_last->localNow);
            m_last = sample;
            if (sample.away) {
                // Woken to a locked screen: the stretch goes on until it is unlocked.
                m_awaySince = from;
                return std::nullopt;
            }
            return AwayStretch{from, sample.localNow};
        }
    }
    if (sample.away) {
        if (!m_awaySince) {
            m_awaySince = sample.localNow;
        }
        m_last = sample;
        return std::nullopt;
    }
    if (m_awaySince) {
        // Unlocked or woken: a short lock is no away time, but idle input before it still counts on its own.
        if (m_idleSince || sample.localNow - *m_awaySince >= m_minimum / kSecondsPerDay) {
            found = AwayStretch{earliest(*m_awaySince), sample.localNow};
            m_last = sample;
            return found;
        }
        m_awaySince.reset();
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
