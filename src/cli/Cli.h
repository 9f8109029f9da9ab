#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace horvik::cli {

/// Runs one horvik-cli command. Returns the exit code: 0 success, 1 a file could not be loaded or saved,
/// 2 a usage error. `languageFolder` holds the language packs the messages come from.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const std::string& languageFolder);

} // namespace horvik::cli
