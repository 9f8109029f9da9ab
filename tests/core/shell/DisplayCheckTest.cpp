#include "core/shell/DisplayCheck.h"

#include <gtest/gtest.h>

#include <map>

using namespace horvik::core;

TEST(DisplayCheck, ADisplayOrAChosenQtPlatformIsEnough) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::vector<std::string> args;
        bool expected;
    };
    const Case cases[] = {
        {{}, {}, false},
        {{{"DISPLAY", ":0"}}, {}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, {}, true},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, {}, true},
        // Set but empty counts as unset, as it does for Qt.
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, {}, false},
        {{}, {"-platform", "offscreen"}, true},
        {{}, {"--platform", "vnc"}, true},
        // A file argument, or a -platform with no name after it, chooses nothing.
        {{{"HOME", "/home/ann"}}, {"team.ppe"}, false},
        {{}, {"team.ppe", "-platform"}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const auto environment = [&c](const char* name) {
            const auto it = c.environment.find(name);
            return it == c.environment.end() ? std::string() : it->second;
        };
        EXPECT_EQ(displayAvailable(environment, c.args), c.expected) << "case " << i;
    }
}
