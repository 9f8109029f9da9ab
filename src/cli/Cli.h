#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace horvik::cli {

/// What becomes of the opened database once its command is done.
enum class AtEnd {
    Free,        // destroyed, for a caller that goes on running
    LeaveToExit, // kept until the process ends, which returns its memory at once; freeing a large database
                 // object by object takes a good part of a quick command's time
};

/// Runs one horvik-cli command. Returns the exit code: 0 success, 1 a file could not be loaded or saved,
/// 2 a usage error. `languageFolder` holds the language packs the messages come from.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const std::string& languageFolder,
        AtEnd atEnd = AtEnd::Free);

} // namespace horvik::cli
