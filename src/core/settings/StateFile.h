#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace horvik::core {

/// Writes a whole small state file (options, settings, active-session files) and reports success. The
/// platform's writer replaces the old file only once the new one is complete on disk, so a crash mid-write
/// leaves the old file whole.
using WholeFileWriter = std::function<bool(const std::string& path, std::string_view bytes)>;

/// The whole contents of a file, or nothing when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::string& path);

/// Splits a text file into lines: LF or CR LF ends a line, and a last line without an end still counts.
/// Each line is read as UTF-8, or as Windows-1252 when it is not valid UTF-8.
std::vector<std::string> splitTextLines(std::string_view bytes);

} // namespace horvik::core
