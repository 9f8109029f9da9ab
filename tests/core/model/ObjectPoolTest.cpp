/*
 * Checks that the pool gives out distinct, max-aligned blocks of full size across several chunks
 * and reuses released blocks.
 */
#include "core/model/ObjectPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using horvik::core::ObjectPool;

TEST(ObjectPool, HandsOutDistinctBlocksAcrossChunksAndReusesFreedOnes) {
    ObjectPool<48, 16> pool;
    std::set<void*> seen;
    std::vector<void*> blocks;
    // At 16 blocks per chunk, 40 allocations need three chunks.
    for (int i = 0; i < 40; ++i) { // three chunks
        void* p = pool.allocate();
        EXPECT_TRUE(seen.insert(p).second);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u);
        std::memset(p, 0xAB, 48); // the whole block is usable
        blocks.push_back(p);
    }
    pool.release(blocks[7]);
    pool.release(blocks[30]);
    // Released blocks come back in reverse order of release: the last one freed is handed out
    // first.
    EXPECT_EQ(pool.allocate(), blocks[30]);
    EXPECT_EQ(pool.allocate(), blocks[7]);
}
