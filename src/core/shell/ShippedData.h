#pragma once

#include <functional>
#include <string>

namespace horvik::core {

/// The folder holding the shipped data (languages/, examples/) of a program whose executable is in `exeFolder`:
/// the executable's own folder in a build tree or a portable copy; `<prefix>/share/horvik/` for a program
/// installed in `<prefix>/bin/`. Falls back to the executable's folder when neither has languages/, so a
/// missing pack is reported where a portable copy would keep it. The result ends in '/'.
std::string shippedDataFolder(const std::string& exeFolder, const std::function<bool(const std::string&)>& isFolder);

} // namespace horvik::core
