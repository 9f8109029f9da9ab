#include "platform/PosixTimeZones.h"

#include "core/time/DateTime.h"

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <unistd.h>

namespace horvik::platform {

namespace {

// Day number of 1 January 1970.
constexpr std::int64_t kEpochDay = 25569;

struct Split {
    std::time_t seconds;
    int ms;
};

/// A date-time counted on some clock, as seconds since that clock's 1970 plus milliseconds.
Split split(double days) {
    const std::int64_t ms = core::toMilliseconds(days) - kEpochDay * core::kMsPerDay;
    const std::int64_t secs = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    return {static_cast<std::time_t>(secs), static_cast<int>(ms - secs * 1000)};
}

double join(std::time_t seconds, int ms) {
    return static_cast<double>(kEpochDay) +
           (static_cast<double>(seconds) * 1000.0 + ms) / static_cast<double>(core::kMsPerDay);
}

std::tm civilTm(double wall) {
    const core::CivilDateTime c = core::decodeDateTime(wall);
    std::tm t{};
    t.tm_year = c.year - 1900;
    t.tm_mon = c.month - 1;
    t.tm_mday = c.day;
    t.tm_hour = c.hour;
    t.tm_min = c.minute;
    t.tm_sec = c.second;
    t.tm_isdst = -1; // let the zone's rules decide
    return t;
}

/// Zone names as the database spells them; anything else (a path, "..") is refused before it reaches a file.
bool plausibleZone(const std::string& zone) {
    if (zone.empty() || zone.front() == '/' || zone.find("..") != std::string::npos) {
        return false;
    }
    for (const char ch : zone) {
        const bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                        ch == '/' || ch == '_' || ch == '-' || ch == '+';
        if (!ok) {
            return false;
        }
    }
    const char* dir = std::getenv("TZDIR");
    const std::string base = dir != nullptr && *dir != 0 ? dir : "/usr/share/zoneinfo";
    return ::access((base + "/" + zone).c_str(), R_OK) == 0;
}

// The C library knows one zone at a time (TZ); a conversion in another zone borrows it under this lock.
std::mutex g_zoneLock;

} // namespace

double PosixTimeZones::utcToLocal(double utc) const {
    const Split s = split(utc);
    std::tm local{};
    if (localtime_r(&s.seconds, &local) == nullptr) {
        return utc;
    }
    core::CivilDateTime c{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec > 59 ? 59 : local.tm_sec, s.ms};
    return core::encodeDateTime(c);
}

double PosixTimeZones::localToUtc(double local) const {
    std::tm t = civilTm(local);
    const int ms = core::decodeDateTime(local).millisecond;
    const std::time_t secs = std::mktime(&t);
    return join(secs, ms);
}

std::optional<double> PosixTimeZones::zoneToUtc(const std::string& zone, double wall) const {
    if (!plausibleZone(zone)) {
        return std::nullopt;
    }
    std::tm t = civilTm(wall);
    const int ms = core::decodeDateTime(wall).millisecond;
    std::time_t secs = 0;
    {
        const std::lock_guard<std::mutex> lock(g_zoneLock);
        const char* old = std::getenv("TZ");
        const std::string saved = old != nullptr ? old : "";
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
        secs = std::mktime(&t);
        if (old != nullptr) {
            ::setenv("TZ", saved.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    return join(secs, ms);
}

} // namespace horvik::platform
