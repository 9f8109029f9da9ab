#include "core/shell/AutostartEntry.h"

#include <cstdlib>

namespace horvik::core {

std::string defaultAutostartFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config != nullptr && config[0] == '/') {
        folder = config;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        folder = std::string(home) + "/.config";
    } else {
        return {};
    }
    return folder + "/autostart/horvik.desktop";
}

std::string autostartEntry(const std::string& programFile) {
    // Inside double quotes a desktop entry's Exec key needs ", `, $ and \ escaped with a backslash, and that
    // backslash is escaped once more by the string rules of the file; "%" is doubled.
    std::string quoted = "\"";
    for (char c : programFile) {
        if (c == '"' || c == '`' || c == '$') {
            quoted += "\\\\";
        } else if (c == '\\') {
            quoted += "\\\\\\";
        } else if (c == '%') {
            quoted += '%'; // "%" starts a field code unless doubled
        } else if (c == '\n' || c == '\r') {
            continue; // a line break would end the key
        }
        quoted += c;
    }
    quoted += "\"";
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Horvik\n"
           "Exec=" +
           quoted +
           "\n"
           "X-GNOME-Autostart-enabled=true\n";
}

} // namespace horvik::core
