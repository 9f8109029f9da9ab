/*
 * Checks ViewHistory. goToWithHistory pushes the current view before moving. goTo keeps the
 * history only when it targets the current view. back pops views until the history is empty and
 * then returns nullopt.
 */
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
    // A new history starts on the main view, which back reaches last.
    h.goToWithHistory(viewtag::kAdmin);
    h.goToWithHistory(viewtag::kTodo);
    EXPECT_EQ(h.back(), viewtag::kAdmin);
    EXPECT_EQ(h.back(), viewtag::kMain);
    EXPECT_FALSE(h.canGoBack());
    EXPECT_EQ(h.back(), std::nullopt);
    EXPECT_EQ(h.current(), viewtag::kMain);
}
