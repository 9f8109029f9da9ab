#include "core/lists/ListGeometry.h"
#include "core/lists/ColumnLayout.h"

#include <gtest/gtest.h>

#include <vector>

using namespace horvik::core;

TEST(ListGeometry, RowHeightLeavesAirAroundTheFont) {
    EXPECT_EQ(listRowHeight(13), 18);
    EXPECT_EQ(listRowHeight(16), 22);
}

TEST(ListGeometry, EndOnAHundredRowsSelectsTheLastAndScrollsItToTheBottom) {
    ListState s;
    const int count = 100;
    const int visible = s.visibleRows(10 * s.rowHeight + 5);
    ASSERT_EQ(visible, 10);
    const auto target = s.keyTarget(ListKey::End, count, visible);
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(*target, 99);
    s.selectedIndex = *target;
    EXPECT_TRUE(s.ensureVisible(*target, count, visible));
    EXPECT_EQ(s.topIndex, 90);
    // Home brings it back to the top.
    s.selectedIndex = *s.keyTarget(ListKey::Home, count, visible);
    EXPECT_TRUE(s.ensureVisible(s.selectedIndex, count, visible));
    EXPECT_EQ(s.topIndex, 0);
}

TEST(ListGeometry, KeysClampToTheRowsAndReportNoChangeAsNone) {
    struct Case {
        ListKey key;
        int selected;
        int count;
        int page;
        std::optional<int> expected;
    };
    const std::vector<Case> cases = {
        {ListKey::Down, 5, 10, 4, 6},
        {ListKey::Up, 5, 10, 4, 4},
        {ListKey::Up, 0, 10, 4, {}},
        {ListKey::Down, 9, 10, 4, {}},
        {ListKey::PageDown, 5, 10, 4, 8},
        {ListKey::PageDown, 8, 10, 4, 9},
        {ListKey::PageUp, 5, 10, 4, 2},
        {ListKey::PageUp, 1, 10, 4, 0},
        {ListKey::Home, 0, 10, 4, {}},
        {ListKey::End, 9, 10, 4, {}},
        // An empty list: the selection becomes 0, which is no valid row.
        {ListKey::Home, -1, 0, 4, 0},
        {ListKey::End, 0, 0, 4, {}},
        // A selection out of range is pulled back in.
        {ListKey::Down, 20, 10, 4, 9},
    };
    for (const Case& c : cases) {
        ListState s;
        s.selectedIndex = c.selected;
        EXPECT_EQ(s.keyTarget(c.key, c.count, c.page), c.expected)
            << "key " << static_cast<int>(c.key) << " from " << c.selected;
    }
}

TEST(ListGeometry, WheelTurnsTwentyFourUnitsIntoARowAndKeepsTheRest) {
    ListState s;
    s.topIndex = 20;
    const int count = 100;
    const int visible = 10;
    // Rolling away from the user scrolls up: 40 = 1 row + 16, 56 = 2 rows + 8, 48 = 2 rows.
    EXPECT_TRUE(s.wheel(40, count, visible));
    EXPECT_EQ(s.topIndex, 19);
    EXPECT_TRUE(s.wheel(40, count, visible));
    EXPECT_EQ(s.topIndex, 17);
    EXPECT_TRUE(s.wheel(40, count, visible));
    EXPECT_EQ(s.topIndex, 15);
    EXPECT_EQ(s.wheelRemainder, 0);
    // Less than a row toward the user waits.
    EXPECT_FALSE(s.wheel(-20, count, visible));
    EXPECT_EQ(s.topIndex, 15);
    EXPECT_EQ(s.wheelRemainder, 20);
    // One standard notch is five rows.
    s.wheelRemainder = 0;
    EXPECT_TRUE(s.wheel(-120, count, visible));
    EXPECT_EQ(s.topIndex, 20);
}

TEST(ListGeometry, WheelStopsAtBothEndsOfTheScrollRange) {
    ListState s;
    EXPECT_FALSE(s.wheel(120, 100, 10));
    EXPECT_EQ(s.topIndex, 0);
    s.topIndex = 88;
    EXPECT_TRUE(s.wheel(-120, 100, 10));
    EXPECT_EQ(s.topIndex, 90);
    // A list shorter than its page does not scroll at all.
    ListState shortList;
    EXPECT_FALSE(shortList.wheel(-240, 5, 10));
    EXPECT_EQ(shortList.topIndex, 0);
}

TEST(ListGeometry, EnsureVisibleNeedsAValidSelection) {
    ListState s;
    s.selectedIndex = -1;
    EXPECT_FALSE(s.ensureVisible(50, 100, 10));
    EXPECT_EQ(s.topIndex, 0);
    s.selectedIndex = 50;
    EXPECT_TRUE(s.ensureVisible(50, 100, 10));
    EXPECT_EQ(s.topIndex, 41);
    EXPECT_TRUE(s.ensureVisible(30, 100, 10));
    EXPECT_EQ(s.topIndex, 30);
    EXPECT_FALSE(s.ensureVisible(35, 100, 10));
}

TEST(ListGeometry, HiddenScrollBarParksTheTopAtZero) {
    ListState s;
    s.scrollBarManaged = false;
    s.selectedIndex = 50;
    EXPECT_FALSE(s.ensureVisible(50, 100, 10));
    EXPECT_EQ(s.topIndex, 0);
}

TEST(ListGeometry, ClampTopPullsThePageUpWhenRowsDisappear) {
    ListState s;
    s.topIndex = 90;
    s.clampTop(95, 10);
    EXPECT_EQ(s.topIndex, 85);
    s.clampTop(3, 10);
    EXPECT_EQ(s.topIndex, 0);
}

TEST(ListGeometry, RowHitTestAndPaintRangeCoverOnlyThePage) {
    ListState s;
    s.topIndex = 500000;
    const int count = 1000000;
    EXPECT_EQ(s.rowAt(0, count), 500000);
    EXPECT_EQ(s.rowAt(17, count), 500000);
    EXPECT_EQ(s.rowAt(18, count), 500001);
    EXPECT_EQ(s.rowAt(-1, count), -1);
    EXPECT_EQ(s.rowTop(500002), 36);
    // 100 pixels: rows at 0, 18, ..., 90; the last one is cut by the bottom edge.
    EXPECT_EQ(s.paintEnd(100, count), 500006);
    EXPECT_EQ(s.paintEnd(90, count), 500005);
    s.topIndex = 0;
    EXPECT_EQ(s.rowAt(40, 2), -1);
    EXPECT_EQ(s.paintEnd(100, 2), 2);
    EXPECT_EQ(s.paintEnd(100, 0), 0);
}

TEST(ColumnLayout, FitScalesSmallSectionsToTheClientWidth) {
    ColumnLayout c({20, 5});
    c.fit(200, false);
    EXPECT_EQ(c.widths(), (std::vector<int>{160, 40}));
    EXPECT_EQ(c.maxWidths(), (std::vector<int>{195, ColumnLayout::kNoMaximum}));
}

TEST(ColumnLayout, NarrowSectionOfAWideHeaderKeepsItsWidth) {
    ColumnLayout c({300, 9, 100});
    c.fit(600, false);
    EXPECT_EQ(c.widths()[1], 9);
    EXPECT_EQ(c.widths(), (std::vector<int>{443, 9, 148}));
    EXPECT_EQ(c.sum(), 600);
    // Below 300 pixels in all, even a 9-pixel section is scaled.
    ColumnLayout small({100, 9, 100});
    small.fit(418, false);
    EXPECT_EQ(small.widths()[1], 18);
}

TEST(ColumnLayout, FitNeverGoesBelowTheLeastWidthAndTheLastSectionTakesTheRest) {
    ColumnLayout c({10, 100, 100});
    c.fit(60, false);
    // 10 scales to 3 and is held at 5; the last section absorbs the difference.
    EXPECT_EQ(c.widths(), (std::vector<int>{5, 29, 26}));
    EXPECT_EQ(c.sum(), 60);
    ColumnLayout odd({10, 10, 10});
    odd.fit(100, false);
    EXPECT_EQ(odd.widths(), (std::vector<int>{33, 33, 34}));
}

TEST(ColumnLayout, ASectionNarrowerThanItsContentIsWidened) {
    // A tree's number column: its totals and caption need 52 pixels where the 4:1 split gives 40.
    ColumnLayout c({20, 5});
    c.fit(200, false, {0, 52});
    EXPECT_EQ(c.widths(), (std::vector<int>{148, 52}));
    EXPECT_EQ(c.maxWidths(), (std::vector<int>{195, ColumnLayout::kNoMaximum}));
    // Wide enough already: nothing moves, and nothing is narrowed to its content.
    ColumnLayout wide({20, 5});
    wide.fit(400, false, {0, 52});
    EXPECT_EQ(wide.widths(), (std::vector<int>{320, 80}));
    // Fixed layouts too.
    ColumnLayout fixed({20, 5});
    fixed.fit(200, true, {0, 52});
    EXPECT_EQ(fixed.widths(), (std::vector<int>{148, 52}));
}

TEST(ColumnLayout, ContentGetsNoMoreThanAnEqualShare) {
    ColumnLayout c({20, 5});
    c.fit(80, false, {0, 52});
    EXPECT_EQ(c.widths(), (std::vector<int>{40, 40}));
    EXPECT_EQ(c.sum(), 80);
}

TEST(ColumnLayout, OthersGiveInProportionAndKeepWhatTheirOwnContentNeeds) {
    ColumnLayout c({140, 140, 20});
    c.fit(300, false, {0, 0, 80});
    EXPECT_EQ(c.widths(), (std::vector<int>{110, 110, 80}));
    ColumnLayout own({120, 40, 40});
    own.fit(200, false, {0, 60, 60});
    EXPECT_EQ(own.widths(), (std::vector<int>{80, 60, 60}));
    // A narrow marker section of a wide header gives nothing: fitting alone gives {443, 9, 148}.
    ColumnLayout marker({300, 9, 100});
    marker.fit(600, false, {0, 0, 200});
    EXPECT_EQ(marker.widths(), (std::vector<int>{391, 9, 200}));
}

TEST(ColumnLayout, FixedLayoutFitsWithoutSettingMaxima) {
    ColumnLayout c({20, 5});
    c.fit(200, true);
    EXPECT_EQ(c.widths(), (std::vector<int>{160, 40}));
    EXPECT_EQ(c.maxWidths(), (std::vector<int>{ColumnLayout::kNoMaximum, ColumnLayout::kNoMaximum}));
}

TEST(ColumnLayout, DraggingADividerTradesWidthBetweenItsTwoNeighboursOnly) {
    ColumnLayout c({100, 100, 100, 100});
    c.fit(400, false);
    EXPECT_TRUE(c.track(1, 130));
    EXPECT_EQ(c.widths(), (std::vector<int>{100, 130, 70, 100}));
    EXPECT_EQ(c.sum(), 400);
    // The previous section may now grow into the dragged one, the next one into the one after it.
    EXPECT_EQ(c.maxWidths()[0], 225);
    EXPECT_EQ(c.maxWidths()[2], 165);
    // The maximum stops the drag five pixels before the neighbour vanishes.
    EXPECT_TRUE(c.track(1, 1000));
    EXPECT_EQ(c.widths(), (std::vector<int>{100, 195, 5, 100}));
    EXPECT_FALSE(c.track(1, 195));
    // And the least width stops it the other way.
    EXPECT_TRUE(c.track(1, 0));
    EXPECT_EQ(c.widths(), (std::vector<int>{100, 5, 195, 100}));
}

TEST(ColumnLayout, TheLastSectionCannotBeDragged) {
    ColumnLayout c({20, 5});
    c.fit(200, false);
    EXPECT_FALSE(c.track(1, 100));
    EXPECT_FALSE(c.track(5, 100));
    EXPECT_EQ(c.widths(), (std::vector<int>{160, 40}));
}

TEST(ColumnLayout, SectionHitTestExcludesTheDividers) {
    ColumnLayout c({50, 30});
    EXPECT_EQ(c.sectionAt(0), -1);
    EXPECT_EQ(c.sectionAt(1), 0);
    EXPECT_EQ(c.sectionAt(50), -1);
    EXPECT_EQ(c.sectionAt(51), 1);
    EXPECT_EQ(c.sectionAt(79), 1);
    EXPECT_EQ(c.sectionAt(80), -1);
    EXPECT_EQ(c.left(1), 50);
    EXPECT_EQ(c.left(2), 80);
}
