/*
 * Checks the settings byte format. SettingsWriter appends 32-bit integers, doubles, bytes and
 * length-prefixed texts, and SettingsReader reads them back in the same order. Each read returns
 * false once the data runs out. Text lengths count a closing zero and must lie between 0 and 5000.
 */
#include "core/records/SettingsStream.h"
#include "core/util/Error.h"

#include <gtest/gtest.h>

using namespace horvik::core;

namespace {
// Builds a text record by hand, writing the length n and the bytes separately so that lengths the
// writer would not produce can be given.
std::string stringRecord(std::int32_t n, const std::string& bytes) {
    SettingsWriter w;
    w.writeInt32(n);
    w.writeBytes(bytes.data(), bytes.size());
    return w.bytes();
}
} // namespace

TEST(SettingsStream, StringLengthMustBeBetween0And5000) {
    {
        const std::string s = stringRecord(5000, std::string(5000, 'x'));
        SettingsReader r(s);
        std::string v;
        ASSERT_TRUE(r.readString(v));
        EXPECT_EQ(v.size(), 5000u);
    }
    // A length outside 0 to 5000 throws an Error naming it, even when enough bytes follow.
    for (std::int32_t bad : {5001, -1}) {
        const std::string s = stringRecord(bad, std::string(6000, 'x'));
        SettingsReader r(s);
        std::string v;
        try {
            r.readString(v);
            FAIL() << "accepted " << bad;
        } catch (const Error& e) {
            EXPECT_EQ(e.text(), "String size is " + std::to_string(bad));
        }
    }
}

TEST(SettingsStream, TextEndsAtTheFirstZero) {
    // The six bytes are a, b, zero, c, d and the literal's own zero.
    const std::string s = stringRecord(6, std::string("ab\0cd", 6));
    SettingsReader r(s);
    std::string v;
    ASSERT_TRUE(r.readString(v));
    EXPECT_EQ(v, "ab");
    // The reader still moves past all six bytes: 4 for the length plus 6 gives position 10.
    EXPECT_EQ(r.position(), 10u);
}

TEST(SettingsStream, ReadPastTheEndKeepsTheValueAndMovesPastTheEnd) {
    SettingsWriter w;
    w.writeInt32(7);
    w.writeByte(1);
    SettingsReader r(w.bytes());
    std::int32_t i = 0;
    ASSERT_TRUE(r.readInt32(i));
    EXPECT_EQ(i, 7);
    double d = 3.5;
    // Only one byte is left for an eight-byte double, so the read fails and d keeps 3.5.
    EXPECT_FALSE(r.readDouble(d));
    EXPECT_EQ(d, 3.5);
    EXPECT_TRUE(r.pastEnd());
    std::uint8_t b = 9;
    // The failed read moved the position past the end, so even the byte that was there can no
    // longer be read.
    EXPECT_FALSE(r.readByte(b));
    EXPECT_EQ(b, 9);
}

TEST(SettingsStream, RoundTripsEveryKind) {
    SettingsWriter w;
    w.writeInt32(-5);
    w.writeDouble(45000.75);
    w.writeByte(200);
    w.writeString("C:/x.ppe");
    w.writeString(std::string(6000, 'y')); // cut to what a reader accepts
    SettingsReader r(w.bytes());
    std::int32_t i;
    double d;
    std::uint8_t b;
    std::string s1, s2;
    ASSERT_TRUE(r.readInt32(i) && r.readDouble(d) && r.readByte(b) && r.readString(s1) && r.readString(s2));
    EXPECT_EQ(i, -5);
    EXPECT_EQ(d, 45000.75);
    EXPECT_EQ(b, 200);
    EXPECT_EQ(s1, "C:/x.ppe");
    // 6000 characters are cut to the limit of 5000, which counts the zero, leaving 4999.
    EXPECT_EQ(s2.size(), 4999u);
    EXPECT_FALSE(r.pastEnd());
    // A text is stored as its length plus one, the characters and a zero byte.
    SettingsWriter one;
    one.writeString("ab");
    // "ab" is stored as length 3 in four little-endian bytes, then a, b and a zero.
    EXPECT_EQ(one.bytes(), std::string("\x03\0\0\0ab\0", 7));
}
