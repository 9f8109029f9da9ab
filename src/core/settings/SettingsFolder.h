#pragma once

#include <string>
#include <string_view>

namespace horvik::core {

inline constexpr std::string_view kOptionsFileName = "options.ini";
inline constexpr std::string_view kSettingsFileName = "settings.dat";
/// A file of this name beside the program asks for portable use even before settings.dat exists there.
inline constexpr std::string_view kPortableMarkerName = "set.txt";
inline constexpr std::string_view kUserSettingsFolderName = "Horvik";

/// The user's data folder by the XDG base directory rule: XDG_DATA_HOME when it is an absolute path, else
/// HOME + "/.local/share" when HOME is absolute; empty when neither can be used. Ends in '/'.
std::string userDataFolderFrom(const char* xdgDataHome, const char* home);

/// The folder that holds options, settings, the active-session files and the journals, ending in '/'.
/// Beside the program when settings.dat or set.txt is there (portable use); else "Horvik/" in the user's
/// data folder, created when missing; the program folder when that folder is unknown or cannot be created.
std::string locateSettingsFolder(const std::string& programFolder, const std::string& userDataFolder);

} // namespace horvik::core
