#pragma once

#include <optional>
#include <string>

namespace horvik::core {

/// Converts between the program's local date-times and instants elsewhere. All values are days since
/// 30 December 1899; a UTC value counts those days on the UTC clock, a wall value on a named zone's clock.
/// The platform answers from the system's zone database, tests from fixed rules.
class TimeZones {
public:
    virtual ~TimeZones() = default;
    virtual double utcToLocal(double utc) const = 0;
    /// A local time that a clock change skips or repeats maps to the first instant the platform picks.
    virtual double localToUtc(double local) const = 0;
    /// The UTC instant of a wall-clock time in the zone `zone` (e.g. "America/New_York"); none when the zone is
    /// unknown.
    virtual std::optional<double> zoneToUtc(const std::string& zone, double wall) const = 0;
};

} // namespace horvik::core
