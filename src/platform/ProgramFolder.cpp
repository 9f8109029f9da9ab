/*
 * Finds the running executable's folder through /proc/self/exe, falling back to the current
 * folder, and derives the shipped-data folder from it.
 */
#include "platform/ProgramFolder.h"

#include "core/shell/ShippedData.h"

#include <filesystem>
#include <system_error>

namespace horvik::platform {

std::string programFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        exe = std::filesystem::current_path() / "horvik";
    }
    std::string folder = exe.parent_path().string();
    // Callers append names directly, so the folder must end in '/'.
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string shippedDataFolder() {
    return core::shippedDataFolder(programFolder(), [](const std::string& path) {
        // Any error counts as not a folder.
        std::error_code ec;
        return std::filesystem::is_directory(path, ec);
    });
}

} // namespace horvik::platform
