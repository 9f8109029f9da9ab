/*
 * Tests where settings are placed: in XDG_DATA_HOME when it is usable, under HOME's .local/share
 * when it is unset, empty or relative, and beside the program when a set.txt marker exists there
 * or the data folder cannot be made. The fixture points HOME and XDG_DATA_HOME at temporary
 * folders before each test.
 */
#include "platform/UserFolders.h"

#include "../core/settings/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

using namespace horvik;
using test::TempFolder;

namespace {

// Sets the user folder variables for one test and puts the real ones back afterwards, so no test ever
// reaches the real user's folders.
class UserFolders : public ::testing::Test {
protected:
    // The old values are captured in the initializer list before the body overrides them; the
    // temporary folders, declared later, already exist by then.
    UserFolders() : m_xdg(get("XDG_DATA_HOME")), m_home(get("HOME")) {
        ::setenv("HOME", m_fakeHome.str().c_str(), 1);
        ::setenv("XDG_DATA_HOME", m_data.str().c_str(), 1);
    }
    ~UserFolders() override {
        restore("XDG_DATA_HOME", m_xdg);
        restore("HOME", m_home);
    }

    // Keeps an unset variable apart from an empty one, so restore can unset it again instead of
    // leaving it empty.
    static std::optional<std::string> get(const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    std::optional<std::string> m_xdg;
    std::optional<std::string> m_home;
    TempFolder m_fakeHome;
    TempFolder m_data;
    TempFolder m_program;
};

} // namespace

TEST_F(UserFolders, SettingsLiveInXdgDataHome) {
    EXPECT_EQ(platform::userDataFolder(), m_data.str());
    // The settings folder is the data folder plus Horvik/, and the call creates it.
    EXPECT_EQ(platform::findSettingsFolder(m_program.str()), m_data.str() + "Horvik/");
    EXPECT_TRUE(std::filesystem::is_directory(m_data.str() + "Horvik/"));
}

TEST_F(UserFolders, WithoutXdgDataHomeSettingsLiveInTheHomeFolder) {
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/path"}) {
        SCOPED_TRACE(xdg ? xdg : "(unset)");
        if (xdg) {
            ::setenv("XDG_DATA_HOME", xdg, 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        EXPECT_EQ(platform::findSettingsFolder(m_program.str()), m_fakeHome.str() + ".local/share/Horvik/");
    }
}

TEST_F(UserFolders, APortableMarkerKeepsTheSettingsBesideTheProgram) {
    m_program.put("set.txt", "");
    EXPECT_EQ(platform::findSettingsFolder(m_program.str()), m_program.str());
    EXPECT_FALSE(std::filesystem::exists(m_data.str() + "Horvik/"));
}

TEST_F(UserFolders, AnUnusableDataFolderFallsBackToTheProgramFolder) {
    // A plain file named Horvik occupies the folder's place.
    m_data.put("Horvik", "a file, not a folder");
    EXPECT_EQ(platform::findSettingsFolder(m_program.str()), m_program.str());
}
