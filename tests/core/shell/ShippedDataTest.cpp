#include "core/shell/ShippedData.h"

#include <gtest/gtest.h>

#include <set>

using namespace horvik::core;

TEST(ShippedData, BesideTheExecutableWinsThenTheInstalledShareFolder) {
    struct Case {
        const char* exeFolder;
        std::set<std::string> folders;
        const char* expected;
    };
    const Case cases[] = {
        // A build tree or a portable copy.
        {"/home/ann/horvik/build/bin/", {"/home/ann/horvik/build/bin/languages"}, "/home/ann/horvik/build/bin/"},
        // Installed: bin/ beside share/horvik/.
        {"/usr/local/bin/", {"/usr/local/share/horvik/languages"}, "/usr/local/share/horvik/"},
        {"/tmp/x/bin", {"/tmp/x/share/horvik/languages"}, "/tmp/x/share/horvik/"},
        // A portable copy unpacked inside a prefix keeps its own packs.
        {"/opt/bin/", {"/opt/bin/languages", "/opt/share/horvik/languages"}, "/opt/bin/"},
        // Neither: the executable's folder, where the missing pack is then reported.
        {"/usr/bin/", {"/usr/share/horvik"}, "/usr/bin/"},
        {"/usr/bin/", {}, "/usr/bin/"},
        // Installed straight into the root.
        {"/bin/", {"/share/horvik/languages"}, "/share/horvik/"},
        {"/", {"/share/horvik/languages"}, "/"},
    };
    for (const Case& c : cases) {
        const auto isFolder = [&c](const std::string& path) { return c.folders.count(path) != 0; };
        EXPECT_EQ(shippedDataFolder(c.exeFolder, isFolder), c.expected) << c.exeFolder;
    }
}
