#include "platform/SystemClock.h"

#include "core/time/DateTime.h"

#include <chrono>
#include <ctime>

namespace horvik::platform {

double SystemClock::now() const {
    using namespace std::chrono;
    const auto nowMs = floor<milliseconds>(system_clock::now());
    const auto wholeSeconds = floor<seconds>(nowMs);
    const std::time_t secs = system_clock::to_time_t(wholeSeconds);
    const int ms = int((nowMs - wholeSeconds).count());

    std::tm local{};
    if (localtime_r(&secs, &local) == nullptr) {
        // No zone information to be had: UTC is a better "now" than none.
        gmtime_r(&secs, &local);
    }
    core::CivilDateTime c;
    c.year = local.tm_year + 1900;
    c.month = local.tm_mon + 1;
    c.day = local.tm_mday;
    c.hour = local.tm_hour;
    c.minute = local.tm_min;
    // A leap second (tm_sec 60) is shown as the last second of the minute.
    c.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    c.millisecond = ms;
    return core::encodeDateTime(c);
}

} // namespace horvik::platform
