#pragma once

#include <cstddef>
#include <string>

namespace horvik::bench {

/// Times the program's main window, offscreen, on the generated database at `path` with n sessions: opening
/// it (to the first painted view), switching to every view, and the live refresh of every 16th clock tick
/// while a session runs. Prints gui_open, gui_view_switch and gui_refresh_tick; each view's figures go to
/// stderr. `folder` takes the window's settings and its own copy of the file.
void benchMainWindow(const std::string& path, std::size_t n, const std::string& folder);

} // namespace horvik::bench
