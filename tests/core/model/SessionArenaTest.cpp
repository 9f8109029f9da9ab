#include "core/model/SessionArena.h"
#include "core/model/AdvTimerFile.h"
#include "core/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace horvik::core;

// Which sessions are the arena's decides how they are freed: a heap session handed to the arena, or an arena
// session deleted, corrupts memory. Enough sessions to fill several blocks, freed out of order.
TEST(SessionArena, KnowsItsSessionsAcrossBlocksAndFreesEachOnce) {
    FixedClock clock(45000);
    AdvTimerFile doc(clock);
    SessionArena arena;
    std::vector<Period*> made;
    for (int i = 0; i < 20000; ++i) {
        made.push_back(arena.make(doc));
        made.back()->setStartRaw(i);
    }
    auto heap = std::make_unique<Period>(doc);
    EXPECT_FALSE(arena.owns(heap.get()));
    for (std::size_t i = 0; i < made.size(); i += 997) {
        EXPECT_TRUE(arena.owns(made[i])) << i;
    }
    // In file order, one after another.
    EXPECT_LT(made[0], made[1]);
    EXPECT_DOUBLE_EQ(made[12345]->start(), 12345);

    for (std::size_t i = made.size(); i-- > 0;) {
        if (i % 3 == 0) {
            arena.release(made[i]);
        }
    }
    EXPECT_EQ(arena.liveCount(), 20000u - 6667u);
    EXPECT_DOUBLE_EQ(made[12344]->start(), 12344);
    arena.clear();
    EXPECT_EQ(arena.liveCount(), 0u);
    EXPECT_FALSE(arena.owns(made[1]));
    // A cleared arena is used again by the next load.
    Period* again = arena.make(doc);
    EXPECT_TRUE(arena.owns(again));
    EXPECT_EQ(arena.liveCount(), 1u);
}
