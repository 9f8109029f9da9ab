#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace horvik::core {

inline constexpr std::size_t kMaxRecentFiles = 10;

/// Makes `path` the most recent file: every equal entry (exact text) goes, the oldest entry goes while ten
/// or more remain, and the path is put in front.
void addRecentFile(std::vector<std::string>& recent, const std::string& path);

/// One entry of the "Open recent file" menu.
struct RecentMenuEntry {
    std::string path;
    std::string caption; // the path with "&" doubled, so a menu shows it literally
};

/// The menu entries: every recent file except the current one, in list order.
std::vector<RecentMenuEntry> recentMenuEntries(const std::vector<std::string>& recent, const std::string& current);

/// Doubles every "&", so a menu or button shows the text as it is instead of taking an accelerator from it.
std::string escapeAccelerators(std::string_view text);

} // namespace horvik::core
