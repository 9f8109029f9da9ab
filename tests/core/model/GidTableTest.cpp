/*
 * Runs GidTable and std::map through the same 60000 random steps with a fixed seed, comparing
 * every return value, and then compares size, contents, keys and lookups of absent keys.
 */
#include "core/model/GidTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using horvik::core::GidTable;

// The registry's table against std::map over a long random mix of inserts, overwrites and erases.
TEST(GidTable, BehavesLikeAMapThroughGrowthAndTombstones) {
    GidTable<int> table;
    std::map<std::int32_t, int> reference;
    std::mt19937 rng(11);
    for (int step = 0; step < 60000; ++step) {
        // Keys come from 0..4999, so over 60000 steps keys repeat often and most overwrites and
        // erases hit present keys.
        const auto key = static_cast<std::int32_t>(rng() % 5000);
        // Values 2 and 3 both fall to the default case, so about half the steps are erases.
        switch (rng() % 4) {
        case 0:
            // insertNew must not overwrite: it reports true only for an absent key, just like
            // emplace.
            EXPECT_EQ(table.insertNew(key, step), reference.emplace(key, step).second);
            break;
        case 1: {
            // Freshness is read before the reference assignment, which would otherwise always make
            // the key present.
            const bool fresh = reference.count(key) == 0;
            reference[key] = step;
            EXPECT_EQ(table.insert(key, step), fresh);
            break;
        }
        default:
            EXPECT_EQ(table.erase(key), reference.erase(key) == 1);
            break;
        }
    }
    EXPECT_EQ(table.size(), reference.size());
    for (const auto& [key, value] : reference) {
        ASSERT_NE(table.find(key), nullptr);
        EXPECT_EQ(*table.find(key), value);
    }
    auto keys = table.keys();
    EXPECT_EQ(keys.size(), reference.size());
    // -1 and 5001 lie outside the drawn key range, so neither was ever inserted.
    EXPECT_EQ(table.find(-1), nullptr);
    EXPECT_FALSE(table.contains(5001));
}
