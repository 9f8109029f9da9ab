/*
 * Converts date-times, held as fractional day numbers, between UTC, the process's local zone and
 * named zones. Local conversions use the C library. A named zone's TZif file is read once and
 * cached under a mutex. split and join turn day numbers into whole Unix seconds plus milliseconds
 * and back, so seconds-based rules apply while the milliseconds pass through unchanged.
 */
#include "platform/PosixTimeZones.h"

#include "core/time/DateTime.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>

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
    // Rounds toward minus infinity so the millisecond part is never negative: -1500 ms gives -2
    // seconds and 500 ms, and 1500 ms gives 1 second and 500 ms.
    const std::int64_t secs = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    return {static_cast<std::time_t>(secs), static_cast<int>(ms - secs * 1000)};
}

double join(std::time_t seconds, int ms) {
    return static_cast<double>(kEpochDay) +
           (static_cast<double>(seconds) * 1000.0 + ms) / static_cast<double>(core::kMsPerDay);
}

std::tm civilTm(double local) {
    const core::CivilDateTime c = core::decodeDateTime(local);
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
    return std::all_of(zone.begin(), zone.end(), [](char ch) {
        return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '/' ||
               ch == '_' || ch == '-' || ch == '+';
    });
}

std::string zoneFolder() {
    const char* dir = std::getenv("TZDIR");
    return dir != nullptr && *dir != 0 ? dir : "/usr/share/zoneinfo";
}

// Zone files are a few kilobytes; anything far larger is not one.
constexpr std::streamsize kMaxZoneFile = 1 << 20;

} // namespace

double PosixTimeZones::utcToLocal(double utc) const {
    const Split s = split(utc);
    std::tm local{};
    // With no local zone to be had, the value comes back unchanged. A leap second (tm_sec 60) is
    // kept as second 59.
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
    // mktime reads the wall time in the TZ zone, and tm_isdst of -1 leaves it to choose between
    // standard and summer time.
    const std::time_t secs = std::mktime(&t);
    return join(secs, ms);
}

const std::optional<core::ZoneRules>& PosixTimeZones::rulesOf(const std::string& zone) const {
    const std::lock_guard<std::mutex> lock(m_lock);
    // try_emplace stores an empty entry on the first request, so an unknown or unreadable zone is
    // remembered as none and its file is never read again. Map nodes do not move, so the returned
    // reference stays valid.
    auto [it, fresh] = m_zones.try_emplace(zone);
    if (fresh && plausibleZone(zone)) {
        std::ifstream file(zoneFolder() + "/" + zone, std::ios::binary);
        std::string bytes(static_cast<std::size_t>(kMaxZoneFile), '\0');
        file.read(bytes.data(), kMaxZoneFile);
        bytes.resize(static_cast<std::size_t>(file.gcount()));
        // eof is set only when the whole file fit in the 1 MB buffer. An empty, missing or larger
        // file leaves no rules.
        if (!bytes.empty() && file.eof()) {
            it->second = core::ZoneRules::fromTzif(bytes);
        }
    }
    return it->second;
}

std::optional<double> PosixTimeZones::zoneToUtc(const std::string& zone, double wall) const {
    const std::optional<core::ZoneRules>& rules = rulesOf(zone);
    if (!rules) {
        return std::nullopt;
    }
    const Split s = split(wall);
    return join(static_cast<std::time_t>(rules->wallToUtc(s.seconds)), s.ms);
}

} // namespace horvik::platform
