#pragma once

#include <string>

namespace horvik::platform {

/// The user's data folder ($XDG_DATA_HOME, else ~/.local/share), ending in '/'; empty when no home is known.
std::string userDataFolder();

/// The settings folder for a program in `programFolder`: beside it for portable use, else in the user's data
/// folder. Computed once at start-up by the caller and kept for the run.
std::string findSettingsFolder(const std::string& programFolder);
/// The settings folder of the running program.
std::string findSettingsFolder();

} // namespace horvik::platform
