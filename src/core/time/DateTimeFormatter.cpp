/*
 * Implements the locale-free formatter by forwarding to DateTime's ISO formatters; the short time
 * is the first five characters of "hh:mm:ss", so its seconds are cut off, not rounded.
 */
#include "core/time/DateTimeFormatter.h"

#include "core/time/DateTime.h"

namespace horvik::core {

std::string IsoDateTimeFormatter::shortDate(double dateTime) const {
    return formatIsoDate(dateTime);
}

std::string IsoDateTimeFormatter::time(double dateTime) const {
    return formatIsoTime(dateTime);
}

std::string IsoDateTimeFormatter::shortTime(double dateTime) const {
    return formatIsoTime(dateTime).substr(0, 5);
}

} // namespace horvik::core
