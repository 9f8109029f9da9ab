#pragma once

#include "core/time/TimeZones.h"

namespace horvik::platform {

/// Time zones from the C library and the system's zone database: local time is the TZ variable's zone, a
/// named zone is looked up under TZDIR (default /usr/share/zoneinfo).
class PosixTimeZones final : public core::TimeZones {
public:
    double utcToLocal(double utc) const override;
    double localToUtc(double local) const override;
    std::optional<double> zoneToUtc(const std::string& zone, double wall) const override;
};

} // namespace horvik::platform
