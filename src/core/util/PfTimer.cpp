#include "core/util/PfTimer.h"

namespace horvik::core {

void PfTimer::stop() {
    const auto elapsed = std::chrono::steady_clock::now() - m_started;
    m_ms += std::chrono::duration<double, std::milli>(elapsed).count();
}

PfTimer::~PfTimer() {
    if (m_logger != nullptr) {
        try {
            m_logger->log("time spend in " + m_label + " was " + std::to_string(m_ms) + " ms.");
        } catch (...) {
            // A timing line is never worth an exception out of a destructor.
        }
    }
}

} // namespace horvik::core
