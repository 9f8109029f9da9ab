#pragma once

#include <functional>
#include <optional>
#include <string>

namespace horvik::core {

/// The last file of a portable copy whose medium now appears under another mount point.
///
/// A portable copy keeps its settings beside the program and records the program folder at each exit
/// (`AppDir`). When it starts from another place, the folders' common tail is cut off both, leaving the old
/// and the new place, for example "/media/anna/STICK1" and "/media/anna/STICK2", or "/" and "/run" when the
/// same stick moved from /media to /run/media. A last file below the old place is looked for below the new
/// one. Since the common tail may reach into the mount point, the move is taken only when the file is missing
/// where it was and present where the medium is now; otherwise nothing changes (none is returned).
std::optional<std::string> portableCorrection(const std::string& appDir, const std::string& programFolder,
                                              const std::string& settingsFolder, const std::string& file,
                                              const std::function<bool(const std::string&)>& exists);

} // namespace horvik::core
