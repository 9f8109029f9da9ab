/*
 * Works out the folder for the program's state files. userDataFolderFrom derives the user's data
 * folder from two environment values. locateSettingsFolder then prefers the program folder when
 * settings.dat or the marker file is already there, else a "Horvik" subfolder of that data folder,
 * created on demand. Every non-empty folder returned ends in '/', so callers can append file names
 * directly.
 */
#include "core/settings/SettingsFolder.h"

#include <filesystem>
#include <system_error>

namespace horvik::core {

namespace fs = std::filesystem;

namespace {

// An empty folder becomes "/", so an empty program folder is read as the root.
std::string withSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// A null value or one not starting with '/' gives an empty string, which callers treat as
// unusable.
std::string absoluteFolder(const char* path) {
    if (path == nullptr || path[0] != '/') {
        return {};
    }
    return withSlash(path);
}

// A status error such as a permission failure counts as absent, and a directory of that name does
// not count as the file.
bool fileExists(const std::string& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    return !ec && fs::exists(status) && !fs::is_directory(status);
}

bool folderExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

} // namespace

// Example: xdgDataHome "data" (relative) and home "/home/u" give "/home/u/" + ".local/share/" =
// "/home/u/.local/share/".
std::string userDataFolderFrom(const char* xdgDataHome, const char* home) {
    std::string folder = absoluteFolder(xdgDataHome);
    if (!folder.empty()) {
        return folder;
    }
    folder = absoluteFolder(home);
    if (!folder.empty()) {
        folder += ".local/share/";
    }
    return folder;
}

std::string locateSettingsFolder(const std::string& programFolder, const std::string& userDataFolder) {
    const std::string program = withSlash(programFolder);
    if (fileExists(program + std::string(kSettingsFileName)) ||
        fileExists(program + std::string(kPortableMarkerName))) {
        return program;
    }
    if (userDataFolder.empty()) {
        return program;
    }
    const std::string user = withSlash(userDataFolder) + std::string(kUserSettingsFolderName) + '/';
    if (!folderExists(user)) {
        // The creation error is ignored; success is judged by checking again that the folder
        // exists.
        std::error_code ec;
        fs::create_directories(user, ec);
        if (!folderExists(user)) {
            return program;
        }
    }
    return user;
}

} // namespace horvik::core
