/*
 * Works out where the last opened file of a portable copy went after the copy starts from another
 * folder. Both folders are split into path components and their common tail is removed. In the
 * file path, the old leading part is then replaced by the new one. The result is accepted only
 * when the `exists` callback reports the old file gone and the new one present.
 */
#include "core/shell/PortablePath.h"

#include <string_view>
#include <vector>

namespace horvik::core {

namespace {

// Empty components from leading, trailing or doubled slashes are skipped, so "/a//b/" gives "a"
// and "b".
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = path.find('/', start);
        const std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
        if (!part.empty()) {
            out.push_back(part);
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return out;
}

// Rebuilds the first `count` parts as an absolute path. A count of 0 gives "", which stands for
// the root.
std::string join(const std::vector<std::string_view>& parts, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += "/";
        out += parts[i];
    }
    return out;
}

} // namespace

std::optional<std::string> portableCorrection(const std::string& appDir, const std::string& programFolder,
                                              const std::string& settingsFolder, const std::string& file,
                                              const std::function<bool(const std::string&)>& exists) {
    // A correction applies only when the settings live beside the program and the program folder
    // differs from the recorded one.
    if (appDir.empty() || programFolder != settingsFolder || programFolder == appDir || file.empty()) {
        return std::nullopt;
    }
    const auto oldParts = components(appDir);
    const auto newParts = components(programFolder);
    std::size_t common = 0;
    // Components are compared from the end. For "/media/anna/STICK1/horvik" and
    // "/media/anna/STICK2/horvik", common is 1 and the old place is "/media/anna/STICK1".
    while (common < oldParts.size() && common < newParts.size() &&
           oldParts[oldParts.size() - 1 - common] == newParts[newParts.size() - 1 - common]) {
        ++common;
    }
    const std::string oldPlace = join(oldParts, oldParts.size() - common); // "" for the root
    const std::string newPlace = join(newParts, newParts.size() - common);
    // The file must lie strictly below the old place, so the next character must be '/'. With the
    // root as the old place, any path starting with '/' passes.
    if (file.size() <= oldPlace.size() || file.compare(0, oldPlace.size(), oldPlace) != 0 ||
        file[oldPlace.size()] != '/') {
        return std::nullopt;
    }
    std::string moved = newPlace + file.substr(oldPlace.size());
    // Both existence checks are needed because the common tail may cut into the mount point and
    // produce a wrong new place.
    if (moved == file || exists(file) || !exists(moved)) {
        return std::nullopt;
    }
    return moved;
}

} // namespace horvik::core
