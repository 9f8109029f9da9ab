#pragma once

#include "core/time/TimeZones.h"
#include "core/time/ZoneRules.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace horvik::platform {

/// Time zones from the C library and the system's zone database: local time is the TZ variable's zone, a
/// named zone is read from its file under TZDIR (default /usr/share/zoneinfo). A named zone never touches the
/// process's TZ, so conversions may run beside a window that shows local times.
class PosixTimeZones final : public core::TimeZones {
public:
    double utcToLocal(double utc) const override;
    double localToUtc(double local) const override;
    std::optional<double> zoneToUtc(const std::string& zone, double wall) const override;

private:
    /// The rules of a zone, read once per zone (none when the zone is unknown or its file unreadable).
    const std::optional<core::ZoneRules>& rulesOf(const std::string& zone) const;

    mutable std::mutex m_lock;
    mutable std::map<std::string, std::optional<core::ZoneRules>> m_zones;
};

} // namespace horvik::platform
