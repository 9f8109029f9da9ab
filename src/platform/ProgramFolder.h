#pragma once

#include <string>

namespace horvik::platform {

/// The folder of the running executable, ending in '/'.
std::string programFolder();

/// Where the running program's shipped data (languages/, examples/...) lives: the executable's folder in a
/// build tree or portable copy, `<prefix>/share/horvik/` when installed. Ends in '/'.
std::string shippedDataFolder();

} // namespace horvik::platform
