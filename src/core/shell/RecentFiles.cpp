/*
 * Keeps the most-recent-first list of opened files and builds the recent-file menu from it. Menu
 * captions have "&" doubled so the menu shows paths literally.
 */
#include "core/shell/RecentFiles.h"

#include <algorithm>

namespace horvik::core {

void addRecentFile(std::vector<std::string>& recent, const std::string& path) {
    recent.erase(std::remove(recent.begin(), recent.end(), path), recent.end());
    // Trimming before the insert keeps the list at most kMaxRecentFiles long: 10 entries drop to
    // 9, and the new path makes 10 again.
    while (recent.size() >= kMaxRecentFiles) {
        recent.pop_back();
    }
    recent.insert(recent.begin(), path);
}

std::vector<RecentMenuEntry> recentMenuEntries(const std::vector<std::string>& recent, const std::string& current) {
    std::vector<RecentMenuEntry> entries;
    for (const std::string& path : recent) {
        if (path != current) {
            entries.push_back({path, escapeAccelerators(path)});
        }
    }
    return entries;
}

std::string escapeAccelerators(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '&') {
            out += '&';
        }
    }
    return out;
}

} // namespace horvik::core
