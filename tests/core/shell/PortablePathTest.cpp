#include "core/shell/PortablePath.h"

#include <gtest/gtest.h>

#include <set>

using namespace horvik::core;

TEST(PortablePath, ALastFileOnTheMovedMediumFollowsIt) {
    struct Case {
        const char* appDir;
        const char* program;
        const char* settings;
        const char* file;
        std::optional<std::string> expected;
    };
    // The files there are now.
    const std::set<std::string> present = {"/media/anna/STICK2/work/a.ppe", "/run/media/anna/STICK/work/a.ppe",
                                           "/home/anna/b.ppe", "/media/anna/STICK2/b.ppe"};
    const auto exists = [&](const std::string& p) { return present.count(p) != 0; };
    const Case cases[] = {
        // Another name for the stick, and the same stick mounted below /run.
        {"/media/anna/STICK1/Horvik/", "/media/anna/STICK2/Horvik/", "/media/anna/STICK2/Horvik/",
         "/media/anna/STICK1/work/a.ppe", "/media/anna/STICK2/work/a.ppe"},
        {"/media/anna/STICK/Horvik/", "/run/media/anna/STICK/Horvik/", "/run/media/anna/STICK/Horvik/",
         "/media/anna/STICK/work/a.ppe", "/run/media/anna/STICK/work/a.ppe"},
        // A file that is still where it was, or not on the medium now either, stays.
        {"/media/anna/STICK/Horvik/", "/run/media/anna/STICK/Horvik/", "/run/media/anna/STICK/Horvik/",
         "/home/anna/b.ppe", std::nullopt},
        {"/media/anna/STICK1/Horvik/", "/media/anna/STICK2/Horvik/", "/media/anna/STICK2/Horvik/",
         "/media/anna/STICK1/gone.ppe", std::nullopt},
        {"/media/anna/STICK1/Horvik/", "/media/anna/STICK2/Horvik/", "/media/anna/STICK2/Horvik/",
         "/media/anna/OTHER/b.ppe", std::nullopt},
        // Not portable (settings elsewhere), not moved, or nothing recorded: nothing changes.
        {"/media/anna/STICK1/Horvik/", "/media/anna/STICK2/Horvik/", "/home/anna/.local/share/Horvik/",
         "/media/anna/STICK1/work/a.ppe", std::nullopt},
        {"/media/anna/STICK2/Horvik/", "/media/anna/STICK2/Horvik/", "/media/anna/STICK2/Horvik/",
         "/media/anna/STICK2/b.ppe", std::nullopt},
        {"", "/media/anna/STICK2/Horvik/", "/media/anna/STICK2/Horvik/", "/media/anna/STICK1/work/a.ppe", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(portableCorrection(c.appDir, c.program, c.settings, c.file, exists), c.expected) << c.file;
    }
}
