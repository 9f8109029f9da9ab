/*
 * Turns autostart on by writing the entry text core::autostartEntry builds for the program,
 * creating its directory first, or off by deleting the entry file.
 */
#include "platform/Autostart.h"

#include "core/shell/AutostartEntry.h"
#include "platform/DurableFile.h"

#include <filesystem>
#include <system_error>

namespace horvik::platform {

bool setAutostart(const std::string& entryFile, bool enabled, const std::string& programFile) {
    if (entryFile.empty()) {
        return false;
    }
    std::error_code ec;
    if (!enabled) {
        // Removing a file that does not exist clears `ec`, so disabling an absent entry returns
        // true.
        std::filesystem::remove(entryFile, ec);
        return !ec;
    }
    std::filesystem::create_directories(std::filesystem::path(entryFile).parent_path(), ec);
    return writeFileDurably(entryFile, core::autostartEntry(programFile));
}

} // namespace horvik::platform
