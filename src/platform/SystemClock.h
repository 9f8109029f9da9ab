#pragma once

#include "core/time/Clock.h"

namespace horvik::platform {

/// The system's current local time, to the millisecond.
class SystemClock final : public core::Clock {
public:
    double now() const override;
};

} // namespace horvik::platform
