#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace horvik::core {

/// Whether a program started with `args` (after the program name) can reach a display on a Unix desktop: one
/// named in DISPLAY or WAYLAND_DISPLAY, or a Qt platform chosen in QT_QPA_PLATFORM or with -platform. Without
/// any, Qt gives up with advice to reinstall the program; the program says what is missing instead.
/// `environment` returns a variable's value, empty when it is unset.
bool displayAvailable(const std::function<std::string(const char*)>& environment, const std::vector<std::string>& args);

/// What the program (and tools/run.sh) print to stderr when there is no display.
inline constexpr std::string_view kNoDisplayMessage =
    "horvik: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
    "Start Horvik from a desktop session, or under a virtual display with xvfb-run (Debian package xvfb):\n"
    "    xvfb-run make run\n";

} // namespace horvik::core
