#include "core/shell/ViewTable.h"

#include <gtest/gtest.h>

using namespace horvik::core;

TEST(ViewHistory, AnotherViewClearsTheHistoryTheSameViewKeepsIt) {
    ViewHistory h;
    h.setCurrent(viewtag::kMain);
    h.goToWithHistory(viewtag::kTodo);
    h.goToWithHistory(viewtag::kTimeRecording);
    EXPECT_EQ(h.history(), (std::vector<int>{viewtag::kMain, viewtag::kTodo}));
    h.goTo(viewtag::kTimeRecording);
    EXPECT_EQ(h.history().size(), 2u) << "choosing the current view again rebuilds it and keeps the history";
    h.goTo(viewtag::kCalendar);
    EXPECT_TRUE(h.history().empty());
    EXPECT_EQ(h.current(), viewtag::kCalendar);
}

TEST(ViewHistory, BackReturnsThroughTheHistoryAndStopsWhenItIsEmpty) {
    ViewHistory h;
    h.goToWithHistory(viewtag::kAdmin);
    h.goToWithHistory(viewtag::kTodo);
    EXPECT_EQ(h.back(), viewtag::kAdmin);
    EXPECT_EQ(h.back(), viewtag::kMain);
    EXPECT_FALSE(h.canGoBack());
    EXPECT_EQ(h.back(), std::nullopt);
    EXPECT_EQ(h.current(), viewtag::kMain);
}

TEST(ViewTable, ShortcutsCaptionsAndDuePanel) {
    // Ctrl+0 to Ctrl+9 each name exactly one view.
    std::vector<int> digits;
    for (const ViewInfo& v : viewTable()) {
        if (v.shortcutDigit >= 0) {
            digits.push_back(v.shortcutDigit);
        }
    }
    std::sort(digits.begin(), digits.end());
    EXPECT_EQ(digits, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(findView(viewtag::kMain)->shortcutDigit, 1);
    EXPECT_EQ(findView(viewtag::kStartScreen)->captionKey, "views.StartUp");
    EXPECT_EQ(findView(3), nullptr);

    EXPECT_EQ(backCaptionKey(0), "views.Admin");
    EXPECT_EQ(backCaptionKey(8), "views.AddToDo");
    EXPECT_EQ(backCaptionKey(9), std::nullopt);

    for (int tag : {0, 2, 7}) {
        EXPECT_FALSE(showsDuePanel(tag, true)) << tag;
    }
    for (int tag : {1, 4, 5, 12, 30}) {
        EXPECT_TRUE(showsDuePanel(tag, true)) << tag;
        EXPECT_FALSE(showsDuePanel(tag, false)) << tag;
    }
}
