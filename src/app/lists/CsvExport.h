#pragma once

#include <functional>
#include <optional>
#include <string>

namespace horvik::core {
class FileAccess;
}

namespace horvik::app {

class AppPrompter;

/// What an export needs of the program: prompts, texts, a way to write files and to open them.
struct ExportServices {
    AppPrompter& prompter;
    /// The text of a language key.
    std::function<std::string(const std::string& key)> translate;
    core::FileAccess& files;
    /// The open database: an export never writes over it.
    std::string databasePath;
    /// Opens a written file with the desktop's program for it; false when that failed.
    std::function<bool(const std::string& path)> openExternally;
};

/// Asks where to save, writes `bytes` there in one piece, then offers to open the file. `filter` is in the
/// language packs' "description|pattern|" form. Returns the path written; none when cancelled or failed (a
/// failure has been shown).
std::optional<std::string> exportCsv(const ExportServices& services, const std::string& caption,
                                     const std::string& filter, const std::string& initialName,
                                     const std::string& bytes);

} // namespace horvik::app
