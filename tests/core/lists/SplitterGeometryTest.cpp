/*
 * Checks the splitter geometry helpers. findNeighbours picks the siblings whose edges touch the
 * splitter. dragRange turns the two neighbours' sizes and a least size into allowed positions.
 * dragOffset clamps a pointer position into that range and returns how far the splitter moves.
 */
#include "core/lists/SplitterGeometry.h"

#include <gtest/gtest.h>

using namespace horvik::core;

TEST(SplitterGeometry, NeighboursAreFoundByTheirEdgesAndTheLaterChildWins) {
    const Span splitter{100, 5};
    // Spans are start and size. The splitter covers 100 to 105. Entries 0 and 2 end at 100, and
    // entries 1 and 4 start at 105. Entry 3 touches nothing.
    const std::vector<Span> siblings = {{0, 100}, {105, 200}, {50, 50}, {300, 10}, {105, 80}};
    const SplitterNeighbours n = findNeighbours(siblings, splitter);
    EXPECT_EQ(n.before, 2);
    EXPECT_EQ(n.after, 4);
    EXPECT_TRUE(n.found());
    EXPECT_FALSE(findNeighbours({{0, 100}}, splitter).found());
    EXPECT_FALSE(findNeighbours({{105, 100}}, splitter).found());
}

TEST(SplitterGeometry, DragRangeLeavesEachNeighbourItsLeastSize) {
    const DragRange r = dragRange(5, 100, 200, 20);
    // The 2 is half the splitter's size of 5, in integers. The expected offsets are the clamped
    // position minus 2: -500 clamps to -78, which gives -80.
    EXPECT_EQ(r.lo, 2 - 100 + 20);
    EXPECT_EQ(r.hi, 2 + 200 - 20);
    // Far beyond the range the splitter stops where the neighbour keeps 20 pixels.
    EXPECT_EQ(dragOffset(-500, r, 5), -80);
    EXPECT_EQ(dragOffset(500, r, 5), 180);
    EXPECT_EQ(dragOffset(12, r, 5), 10);
    // The before and after sizes change by the offset, so their sum stays.
    const int offset = dragOffset(-500, r, 5);
    EXPECT_EQ((100 + offset) + (200 - offset), 300);
    EXPECT_EQ(100 + offset, 20);
}

TEST(SplitterGeometry, ANeighbourAlreadyTooSmallOnlyGrows) {
    const DragRange r = dragRange(5, 10, 200, 20);
    // Unclamped, lo would be 2 - 10 + 20 = 12. It stays at 2, so the undersized neighbour cannot
    // shrink further.
    EXPECT_EQ(r.lo, 2);
    EXPECT_EQ(dragOffset(-50, r, 5), 0);
    EXPECT_GT(dragOffset(50, r, 5), 0);
    const DragRange both = dragRange(5, 10, 12, 30);
    EXPECT_EQ(both.lo, 2);
    EXPECT_EQ(both.hi, 2);
    EXPECT_EQ(dragOffset(100, both, 5), 0);
}
