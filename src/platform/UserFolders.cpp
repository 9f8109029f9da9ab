/*
 * Works out the user's data folder from XDG_DATA_HOME and HOME, taking the home from the password
 * database when HOME is unset or empty. The settings folder is then chosen from that folder and
 * the program's folder.
 */
#include "platform/UserFolders.h"

#include "core/settings/SettingsFolder.h"
#include "platform/ProgramFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace horvik::platform {

namespace {

// The home folder from the password database, for sessions started without HOME.
std::string passwdHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when the limit is indeterminate, and a 16 KB buffer is used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd pw {};
    struct passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &result) != 0 || result == nullptr ||
        result->pw_dir == nullptr) {
        return {};
    }
    return result->pw_dir;
}

} // namespace

std::string userDataFolder() {
    const char* home = std::getenv("HOME");
    std::string fallbackHome;
    if (home == nullptr || *home == '\0') {
        fallbackHome = passwdHome();
        // fallbackHome keeps the string alive while home points into it. An empty result still
        // reaches core, as an empty home.
        home = fallbackHome.c_str();
    }
    return core::userDataFolderFrom(std::getenv("XDG_DATA_HOME"), home);
}

std::string findSettingsFolder(const std::string& programFolder) {
    return core::locateSettingsFolder(programFolder, userDataFolder());
}

std::string findSettingsFolder() {
    return findSettingsFolder(programFolder());
}

} // namespace horvik::platform
