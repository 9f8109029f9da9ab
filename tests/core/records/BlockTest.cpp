/*
 * Checks Block, a growable byte buffer. It starts empty with room for 1024 bytes and grows in
 * steps of 4096 when an append passes its capacity. It keeps its bytes and capacity across growth,
 * copying and clear, and erases a range by shifting the tail down.
 */
#include "core/records/Block.h"
#include "core/util/Error.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using horvik::core::Block;

TEST(Block, StartsEmptyWith1024AndGrowsInSteps) {
    Block b;
    EXPECT_EQ(b.capacity(), 1024u);
    EXPECT_EQ(b.size(), 0u);
    struct Case {
        std::size_t n;
        std::size_t capacity;
    };
    // Past 1024 the capacity becomes the next multiple of 4096 above the size: 1025 gives 4096,
    // while 4096 itself needs 8192 and 8192 needs 12288.
    for (const Case c : {Case{1024, 1024}, Case{1025, 4096}, Case{4095, 4096}, Case{4096, 8192}, Case{5000, 8192},
                         Case{8191, 8192}, Case{8192, 12288}}) {
        Block fresh;
        std::vector<std::uint8_t> bytes(c.n, 7);
        fresh.append(bytes.data(), bytes.size());
        EXPECT_EQ(fresh.capacity(), c.capacity) << c.n;
        EXPECT_EQ(fresh.size(), c.n);
    }
}

TEST(Block, KeepsContentsAcrossGrowthAndCopies) {
    Block b;
    for (int i = 0; i < 3000; ++i) {
        const std::uint8_t v = static_cast<std::uint8_t>(i);
        b.append(&v, 1);
    }
    Block copy(b);
    EXPECT_EQ(copy.capacity(), b.capacity());
    ASSERT_EQ(copy.size(), 3000u);
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(copy.data()[i], static_cast<std::uint8_t>(i));
    }
    b.clear();
    EXPECT_EQ(b.size(), 0u);
    // clear empties the buffer but keeps the 4096 capacity that 3000 bytes grew it to.
    EXPECT_EQ(b.capacity(), 4096u);
}

TEST(Block, EraseMovesTheTailDownAndRefusesRangesPastTheEnd) {
    Block b;
    b.append("abcdef", 6);
    // Erasing two bytes at offset 1 turns abcdef into adef.
    b.erase(1, 2);
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(std::memcmp(b.data(), "adef", 4), 0);
    // 3 plus 2 passes the size of 4, and a start of 5 is past the end even with a count of 0; a
    // zero count at the end itself is allowed.
    EXPECT_THROW(b.erase(3, 2), horvik::core::Error);
    EXPECT_THROW(b.erase(5, 0), horvik::core::Error);
    b.erase(4, 0);
    EXPECT_EQ(b.size(), 4u);
}
