/*
 * Writes lengths as hour-and-minute or hour-minute-second text from whole milliseconds. The sign
 * is split off and the digits are formed from the magnitude, so negative lengths format like
 * positive ones apart from their leading "-".
 */
#include "core/time/LengthText.h"

#include "core/time/DateTime.h"

#include <cstdint>
#include <cstdio>

namespace horvik::core {

namespace {

// The magnitude is the rounded count that was printed, so a length of -10 seconds, which rounds to
// 0 minutes, prints "0:00" rather than "-0:00".
std::string withSign(bool negative, std::int64_t magnitude, const std::string& text) {
    return negative && magnitude > 0 ? "-" + text : text;
}

} // namespace

std::string lengthText(double days) {
    const std::int64_t ms = toMilliseconds(days);
    const bool negative = ms < 0;
    const std::int64_t seconds = (negative ? -ms : ms) / kMsPerSecond;
    // The seconds are already truncated: 89.9 s is 89 s, which has 29 left over and gives "0:01",
    // while 90 s gives "0:02".
    const std::int64_t minutes = seconds / 60 + (seconds % 60 >= 30 ? 1 : 0);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(minutes / 60),
                  static_cast<long long>(minutes % 60));
    return withSign(negative, minutes, buf);
}

std::string elapsedText(double days) {
    const std::int64_t ms = toMilliseconds(days);
    const bool negative = ms < 0;
    const std::int64_t seconds = (negative ? -ms : ms) / kMsPerSecond;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return withSign(negative, seconds, buf);
}

} // namespace horvik::core
