#include "core/shell/DisplayCheck.h"

namespace horvik::core {

bool displayAvailable(const std::function<std::string(const char*)>& environment,
                      const std::vector<std::string>& args) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!environment(name).empty()) {
            return true;
        }
    }
    // Qt takes the platform from "-platform name", with one dash or two.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "-platform" || args[i] == "--platform") {
            return true;
        }
    }
    return false;
}

} // namespace horvik::core
