#pragma once

#include <string>

namespace horvik::core {

// Starting Horvik with the desktop session, through an XDG autostart entry.

/// $XDG_CONFIG_HOME/autostart/horvik.desktop (default ~/.config/autostart/horvik.desktop); empty when no
/// home is known.
std::string defaultAutostartFile();

/// The desktop entry that starts `programFile`. The path is quoted and escaped as desktop entries require,
/// so spaces, quotes or "$" in it cannot change the command.
std::string autostartEntry(const std::string& programFile);


} // namespace horvik::core
