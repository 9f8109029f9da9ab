/*
 * PanelState holds one panel's size, its selected row and its column pairs, and round-trips
 * through a byte string of little-endian int32 values. adjustPanelStates resets the saved per-tree
 * slots when the number of category systems changes. chooseUpperHeight and placementFits decide
 * whether stored geometry can still be used.
 */
#include "core/shell/PanelLayout.h"

#include <gtest/gtest.h>

using namespace horvik::core;

TEST(PanelState, RoundTripsWithAndWithoutColumns) {
    // Holds the three fixed values followed by two column pairs.
    PanelState s{180, 3, 7, {{120, 0}, {60, 1}}};
    const std::string withColumns = encodePanelState(s, true);
    // Four bytes for each int32: 3 fixed values, 1 column count and 2 pairs of 2 values, so 8 × 4
    // = 32 bytes.
    EXPECT_EQ(withColumns.size(), 4u * (3 + 1 + 4));
    PanelState back;
    decodePanelState(withColumns, back);
    EXPECT_EQ(back, s);

    const std::string plain = encodePanelState(s, false);
    // Without columns only the three fixed values are written, with no column count.
    EXPECT_EQ(plain, std::string("\xb4\0\0\0\x03\0\0\0\x07\0\0\0", 12)) << "int32 little-endian";
    PanelState noColumns;
    decodePanelState(plain, noColumns);
    EXPECT_EQ(noColumns.size, 180);
    EXPECT_TRUE(noColumns.columns.empty());
}

TEST(PanelState, AShortBlobLeavesTheRestAtTheDefaults) {
    PanelState defaults{0, 0, 5, {{99, 9}}};
    // Only the first value is present, so size becomes 64 and every other field keeps what the
    // caller put there.
    decodePanelState(std::string("\x40\0\0\0", 4), defaults);
    EXPECT_EQ(defaults.size, 64);
    EXPECT_EQ(defaults.selectedRow, 5);
    EXPECT_EQ(defaults.columns.size(), 1u);

    // A column count larger than the pairs that follow takes the whole pairs only.
    PanelState s{1, 2, 3, {{10, 0}, {20, 1}}};
    std::string blob = encodePanelState(s, true);
    // Cutting 6 of the 32 bytes leaves 10 bytes after the 16 bytes of fixed values and count: one
    // whole 8-byte pair and 2 stray bytes, so only {10, 0} is read.
    blob.resize(blob.size() - 6);
    PanelState cut;
    decodePanelState(blob, cut);
    EXPECT_EQ(cut.columns, (std::vector<std::pair<std::int32_t, std::int32_t>>{{10, 0}}));
}

TEST(PanelLayout, ChangedTreeCountResetsTheTreeSlotsAndKeepsTheLowerPanels) {
    struct Case {
        std::int32_t stored;
        std::int32_t systems;
        std::vector<std::string> expected;
    };
    // The first stored-count entries are tree slots, one for each category system, and the entries
    // after them belong to the lower panels.
    const std::vector<std::string> states = {"t0", "t1", "t2", "lowerA", "lowerB"};
    // When the count changes, the tree slots are replaced by as many empty states as there are
    // systems and the lower panels are kept; with an unknown count (-1), everything goes.
    const Case cases[] = {
        {3, 3, {"t0", "t1", "t2", "lowerA", "lowerB"}}, // unchanged
        {3, 4, {"", "", "", "", "lowerA", "lowerB"}},   // a system added: the trees start with default widths
        {3, 2, {"", "", "lowerA", "lowerB"}},           // one removed: its surplus slot goes
        {-1, 3, {}},                                    // no count known: everything is dropped
        {3, 0, {"lowerA", "lowerB"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> s = states;
        EXPECT_EQ(adjustPanelStates(s, c.stored, c.systems), c.systems);
        EXPECT_EQ(s, c.expected) << c.stored << " -> " << c.systems;
    }
    std::vector<std::string> fewer = {"t0"};
    // Only one state exists, so blanking the tree slots yields a single empty entry and the list
    // is not padded out to 5.
    adjustPanelStates(fewer, 3, 5);
    EXPECT_EQ(fewer, std::vector<std::string>{""}) << "slots that were never stored stay absent";
    EXPECT_EQ(treeCountFromStates(states), 3);
}

TEST(PanelLayout, StoredUpperHeightIsUsedOnlyWhenItIsSane) {
    struct Case {
        std::int32_t height, split, client;
        int available;
        int expected;
        bool stored;
    };
    // A stored height is used when it and the client height are at least 50 and a nonzero split
    // lies no higher than height - 5. Otherwise the height is 5/8 of the available height: 800
    // gives 500 and 400 gives 250.
    const Case cases[] = {
        {300, 200, 500, 800, 300, true},  {300, 295, 500, 800, 300, true}, // H - 5 == S still fits
        {300, 296, 500, 800, 500, false}, // the lower splitter would lie inside the upper area
        {49, 0, 500, 800, 500, false},    {300, 0, 49, 800, 500, false},
        {0, 0, 0, 400, 250, false}, // first start: 5/8 of the available height
    };
    for (const Case& c : cases) {
        const UpperHeight u = chooseUpperHeight(c.height, c.split, c.client, c.available);
        EXPECT_EQ(u.height, c.expected) << c.height << "/" << c.split << "/" << c.client;
        EXPECT_EQ(u.fromStored, c.stored);
    }
}

TEST(PanelLayout, StoredPlacementMustFitTheScreen) {
    // A placement fits when x + width and y + height stay within the screen: 1120 + 800 = 1920
    // fits exactly, 1200 + 800 = 2000 does not, and 600 + 600 = 1200 is more than 1080.
    EXPECT_TRUE(placementFits(100, 100, 800, 600, 1920, 1080));
    EXPECT_TRUE(placementFits(1120, 480, 800, 600, 1920, 1080)) << "touching the edges fits";
    EXPECT_FALSE(placementFits(1200, 100, 800, 600, 1920, 1080)) << "a smaller monitor than last time";
    EXPECT_FALSE(placementFits(100, 600, 800, 600, 1920, 1080));
    EXPECT_FALSE(placementFits(-1, -1, -1, -1, 1920, 1080)) << "nothing stored";
}
