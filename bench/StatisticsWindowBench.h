#pragma once

#include <cstddef>

namespace horvik::core {
class AdvTimerFile;
}

namespace horvik::bench {

/// Times opening the statistics window and switching its unit; prints stats_window_open and stats_window_unit.
void benchStatisticsWindow(core::AdvTimerFile& doc, std::size_t n);

} // namespace horvik::bench
