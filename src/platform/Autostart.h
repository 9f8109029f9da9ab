#pragma once

#include <string>

namespace horvik::platform {

/// Writes the autostart entry that starts `programFile` (enabled) or removes it (disabled); false when that
/// failed.
bool setAutostart(const std::string& entryFile, bool enabled, const std::string& programFile);

} // namespace horvik::platform
