/*
 * Tests how locateSettingsFolder picks the settings folder from a program folder and a user data
 * folder, and how userDataFolderFrom derives that data folder from an XDG value and a home value.
 * Each test gets two fresh temporary folders through Folders and compares the returned folder
 * text, which ends in a slash. Some tests also check on disk whether the Horvik folder below the
 * data folder was created.
 */
#include "core/settings/SettingsFolder.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace horvik::core;
using horvik::test::TempFolder;

namespace {

// Keeps the program side and the user data side in two separate folders, so a marker file or a
// created folder on one side cannot be mistaken for the other. userFolder is the folder the code
// is expected to choose or create when portable use is not selected.
struct Folders {
    TempFolder program;
    TempFolder data;
    std::string userFolder() const { return data.str() + "Horvik/"; }
};

} // namespace

TEST(SettingsFolder, StaysBesideTheProgramWhenAPortableMarkerIsThere) {
    // Either marker name alone is enough to select portable use; the trace names the marker if a
    // check fails.
    for (const char* marker : {"settings.dat", "set.txt"}) {
        SCOPED_TRACE(marker);
        Folders f;
        f.program.put(marker, "");
        EXPECT_EQ(locateSettingsFolder(f.program.str(), f.data.str()), f.program.str());
        EXPECT_FALSE(std::filesystem::exists(f.userFolder())) << "portable use must not touch the user's folder";
    }
}

TEST(SettingsFolder, AFolderNamedLikeAMarkerDoesNotSelectPortableUse) {
    Folders f;
    // Only a file counts as a marker, so a directory called set.txt still leads to the user's
    // Horvik folder.
    std::filesystem::create_directory(f.program.file("set.txt"));
    EXPECT_EQ(locateSettingsFolder(f.program.str(), f.data.str()), f.userFolder());
}

TEST(SettingsFolder, UsesAndCreatesHorvikInTheUserDataFolder) {
    Folders f;
    // Neither not/ nor yet/ exists yet, so the call has to create the missing levels above Horvik/
    // as well.
    const std::string deeper = f.data.str() + "not/yet/";
    EXPECT_EQ(locateSettingsFolder(f.program.str(), deeper), deeper + "Horvik/");
    EXPECT_TRUE(std::filesystem::is_directory(deeper + "Horvik/"));

    // Folders given without their slash still give a folder text ending in one.
    std::string data = f.data.str();
    // Drops the '/' that str() appends.
    data.pop_back();
    std::string program = f.program.str();
    program.pop_back();
    EXPECT_EQ(locateSettingsFolder(program, data), f.userFolder());
}

TEST(SettingsFolder, FallsBackToTheProgramFolderWhenTheUserFolderCannotBeHad) {
    Folders f;
    f.data.put("file", "x");
    f.data.put("Horvik", "a file where the folder should be");
    // Three data folders that cannot hold Horvik/: an empty text, a folder below a regular file,
    // and a folder where Horvik already exists as a file. In each case the program folder is
    // returned.
    for (const std::string& data : {std::string(), f.data.file("file") + "/", f.data.str()}) {
        SCOPED_TRACE(data);
        EXPECT_EQ(locateSettingsFolder(f.program.str(), data), f.program.str());
    }
}

TEST(SettingsFolder, UserDataFolderFollowsTheXdgRule) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An absolute XDG value is used, with a slash added if missing; an unset, empty or relative
    // one falls back to home plus .local/share/; a relative or unset home gives an empty text.
    const Case cases[] = {
        {"/data", "/home/u", "/data/"},
        {"/data/", "/home/u", "/data/"},
        {nullptr, "/home/u", "/home/u/.local/share/"},
        {"", "/home/u/", "/home/u/.local/share/"},
        {"relative/data", "/home/u", "/home/u/.local/share/"}, // relative paths are invalid and ignored
        {nullptr, "relative", ""},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(userDataFolderFrom(c.xdg, c.home), c.expected);
    }
}
