/*
 * addRecentFile keeps the recent list newest first, with no two entries of the same exact text,
 * and caps it at kMaxRecentFiles. recentMenuEntries turns the list into menu entries, leaving out
 * the open file and doubling '&' so it shows as typed.
 */
#include "core/shell/RecentFiles.h"

#include <gtest/gtest.h>

using namespace horvik::core;

TEST(RecentFiles, NewestFirstWithoutDuplicates) {
    std::vector<std::string> recent;
    addRecentFile(recent, "/a.ppe");
    addRecentFile(recent, "/b.ppe");
    // Adding a file that is already listed moves it to the front and does not add a second entry.
    addRecentFile(recent, "/a.ppe");
    EXPECT_EQ(recent, (std::vector<std::string>{"/a.ppe", "/b.ppe"}));
    addRecentFile(recent, "/A.ppe"); // exact text comparison: another entry
    EXPECT_EQ(recent.size(), 3u);
}

TEST(RecentFiles, TheEleventhFileDropsTheOldest) {
    std::vector<std::string> recent;
    // After eleven adds the cap of ten has dropped /f0.ppe, the oldest.
    for (int i = 0; i < 11; ++i) {
        addRecentFile(recent, "/f" + std::to_string(i) + ".ppe");
    }
    ASSERT_EQ(recent.size(), kMaxRecentFiles);
    EXPECT_EQ(recent.front(), "/f10.ppe");
    EXPECT_EQ(recent.back(), "/f1.ppe");
    // Opening one already listed moves it to the front and drops nothing.
    addRecentFile(recent, "/f5.ppe");
    EXPECT_EQ(recent.size(), kMaxRecentFiles);
    EXPECT_EQ(recent.back(), "/f1.ppe");
}

TEST(RecentFiles, MenuLeavesOutTheCurrentFileAndShowsAmpersandsLiterally) {
    // Each '&' in a caption is doubled so the menu does not take it as an accelerator mark, while
    // path keeps the file name unchanged for opening.
    const std::vector<std::string> recent = {"/x/Tom & Jerry.ppe", "/x/current.ppe", "/x/&&.ppe"};
    const auto entries = recentMenuEntries(recent, "/x/current.ppe");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].path, "/x/Tom & Jerry.ppe");
    EXPECT_EQ(entries[0].caption, "/x/Tom && Jerry.ppe");
    EXPECT_EQ(entries[1].caption, "/x/&&&&.ppe");
    // A list holding only the current file gives an empty menu.
    EXPECT_TRUE(recentMenuEntries({"/only.ppe"}, "/only.ppe").empty());
}
