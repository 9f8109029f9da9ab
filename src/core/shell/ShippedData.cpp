#include "core/shell/ShippedData.h"

namespace horvik::core {

std::string shippedDataFolder(const std::string& exeFolder, const std::function<bool(const std::string&)>& isFolder) {
    std::string beside = exeFolder;
    if (beside.empty() || beside.back() != '/') {
        beside += '/';
    }
    if (isFolder(beside + "languages")) {
        return beside;
    }
    // The parent spelled out rather than as "bin/../", which would show in every message naming a data file.
    const std::size_t cut = beside.find_last_of('/', beside.size() - 2);
    if (beside.size() < 2 || cut == std::string::npos) {
        return beside;
    }
    const std::string installed = beside.substr(0, cut + 1) + "share/horvik/";
    return isFolder(installed + "languages") ? installed : beside;
}

} // namespace horvik::core
