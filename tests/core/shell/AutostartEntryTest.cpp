/*
 * Checks autostartEntry, which writes a desktop entry whose Exec key runs the given program path,
 * and defaultAutostartFile, which places that entry under the XDG config folder or the home's
 * .config.
 */
#include "core/shell/AutostartEntry.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace horvik::core {
namespace {

TEST(AutostartEntry, QuotesAndEscapesThePathSoItCannotChangeTheCommand) {
    // The path holds a space, '$', double quotes, backticks, a backslash and '%', each of which
    // would otherwise change the command.
    const std::string entry = autostartEntry("/home/a b/$x/\"q\"/`c`\\d/100%/horvik");
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    // Inside the quotes, '$', '"', '`' and '\' each get a backslash, and that backslash is doubled
    // again for the desktop entry's own string escaping: "$x" becomes \\$x and "\d" becomes \\\\d,
    // while '%' is doubled to %%.
    EXPECT_NE(entry.find("Exec=\"/home/a b/\\\\$x/\\\\\"q\\\\\"/\\\\`c\\\\`\\\\\\\\d/100%%/horvik\"\n"), std::string::npos)
        << entry;
    EXPECT_EQ(autostartEntry("/opt/h\norvik").find("\norvik"), std::string::npos) << "a line break cannot end the key";
}

TEST(AutostartEntry, LivesInTheUsersAutostartFolder) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Saves both variables so that the end of the test can put them back for later tests in the
    // same process.
    const std::string saved = config != nullptr ? config : "";
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(defaultAutostartFile(), "/cfg/autostart/horvik.desktop");
    ::setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored, the home's .config is used
    ::setenv("HOME", "/home/ann", 1);
    EXPECT_EQ(defaultAutostartFile(), "/home/ann/.config/autostart/horvik.desktop");
    if (config != nullptr) {
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
    ::setenv("HOME", home.c_str(), 1);
}

} // namespace
} // namespace horvik::core
