#pragma once

#include "core/time/DateTime.h"
#include "core/time/TimeZones.h"

namespace horvik::core::testing {

/// Local time is UTC+1 all year; "America/New_York" is UTC-5 all year; no other zone is known.
class FixedZones : public TimeZones {
public:
    double utcToLocal(double utc) const override { return utc + kOneHour; }
    double localToUtc(double local) const override { return local - kOneHour; }
    std::optional<double> zoneToUtc(const std::string& zone, double wall) const override {
        if (zone != "America/New_York") {
            return std::nullopt;
        }
        return wall + 5 * kOneHour;
    }
};

} // namespace horvik::core::testing
