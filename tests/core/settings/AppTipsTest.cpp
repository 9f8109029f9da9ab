/*
 * Tests the tip-of-the-day helper. It reads page names from tiplist.dat in a subfolder of the
 * program folder and walks them through the nextTip index of a TipState held by reference. It
 * stores the moment a tip was shown in lastShown and decides whether a tip is due at most once per
 * calendar day. Times are day numbers whose fraction is the time of day.
 */
#include "core/settings/AppTips.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace horvik::core;
using horvik::test::TempFolder;

namespace {

constexpr double kMonday = 46000.0; // midnight
// 23.9 hours after midnight, and 0.1 hour past the next midnight: 6 minutes on either side of the
// day change.
constexpr double kLateMonday = kMonday + 23.9 / 24;
constexpr double kEarlyTuesday = kMonday + 1 + 0.1 / 24;

void putList(const TempFolder& folder, const std::string& sub, std::string_view list) {
    // The subfolder must exist before tiplist.dat can be put into it.
    std::filesystem::create_directories(folder.file(sub));
    folder.put(sub + "/tiplist.dat", list);
}

TEST(AppTips, WalksTheListInOrderAndWrapsAtItsEnd) {
    TempFolder program;
    // CRLF endings and the blank line are ignored, which leaves 3 entries.
    putList(program, "tip", "first.html\r\nsecond.html\n\nthird.html\n");
    TipState state; // -1: no tip shown yet
    AppTips tips(state, program.str());
    ASSERT_TRUE(tips.load("tip"));
    EXPECT_EQ(tips.entries().size(), 3u);
    // A page path is the program folder, then the subfolder, "/" and the name. Asking for the page
    // also stamps lastShown.
    EXPECT_EQ(tips.nextTipPage(kMonday), program.str() + "tip/first.html");
    EXPECT_EQ(state.lastShown, kMonday);
    tips.advance();
    tips.advance();
    EXPECT_EQ(tips.nextTipPage(kMonday), program.str() + "tip/third.html");
    // The third advance steps past the last index, 2, and wraps to 0.
    tips.advance();
    EXPECT_EQ(state.nextTip, 0);
}

TEST(AppTips, StartsOverWhenTheSavedIndexIsPastTheList) {
    TempFolder program;
    putList(program, "tip", "1.html\n2.html\n3.html\n4.html\n5.html\n");
    TipState state;
    // With 5 entries the valid indexes are 0 to 4, so load resets 7 to 0 and keeps 4.
    state.nextTip = 7;
    AppTips tips(state, program.str());
    ASSERT_TRUE(tips.load("tip"));
    EXPECT_EQ(state.nextTip, 0);
    state.nextTip = 4;
    ASSERT_TRUE(tips.load("tip"));
    EXPECT_EQ(state.nextTip, 4);
}

TEST(AppTips, AMissingListLeavesNoTipsAndTheFolderOfTheLanguage) {
    TempFolder program;
    TipState state;
    state.nextTip = 2;
    AppTips tips(state, program.str());
    // Without the list, load fails but still sets the folder and resets nextTip.
    EXPECT_FALSE(tips.load("tipde"));
    EXPECT_EQ(tips.folder(), program.str() + "tipde/");
    EXPECT_TRUE(tips.entries().empty());
    EXPECT_EQ(tips.nextTipPage(kMonday), "");
    EXPECT_EQ(state.nextTip, 0);
}

TEST(AppTips, IsDueOncePerDayWhileShownAtStartUp) {
    TipState state;
    AppTips tips(state, "/nowhere/");
    EXPECT_TRUE(tips.dueToday(kMonday)); // never shown
    // Shown at 0.3 on Monday, so no tip is due for the rest of Monday. One is due again after
    // midnight.
    tips.nextTipPage(kMonday + 0.3);
    EXPECT_FALSE(tips.dueToday(kLateMonday));
    EXPECT_TRUE(tips.dueToday(kEarlyTuesday));
    tips.makeDueAgain(kLateMonday);
    EXPECT_TRUE(tips.dueToday(kLateMonday));
    tips.setShowAtStart(false);
    EXPECT_FALSE(tips.dueToday(kEarlyTuesday));
}

} // namespace
