/*
 * Tests the text helpers. Valid UTF-8 is kept as it is, and any other input is read byte by byte
 * as Windows-1252. Strict validation rejects truncated, overlong, surrogate and out-of-range
 * sequences. Comparison and lowering ignore case, including accented Latin letters encoded in two
 * bytes. Trimming drops spaces and control characters at both ends. The storability check rejects
 * control characters other than tab, CR and LF, as well as the noncharacters U+FFFE and U+FFFF.
 */
#include "core/util/Text.h"

#include <gtest/gtest.h>

using namespace horvik::core;

// The decision is made for the whole string. One invalid sequence anywhere makes every byte
// legacy, including bytes that would have formed valid UTF-8 on their own.
TEST(Text, KeepsValidUtf8AndReadsAnythingElseAsWindows1252) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"Caf\xC3\xA9", "Caf\xC3\xA9"},                   // already UTF-8
        {"Caf\xE9", "Caf\xC3\xA9"},                       // é in Windows-1252
        {"\x80 5", "\xE2\x82\xAC 5"},                     // euro sign
        {"\x81", "\xEF\xBF\xBD"},                         // undefined byte
        {"\xC3\x28", "\xC3\x83("},                        // broken sequence: whole text is legacy
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"}, // encoded surrogate is not UTF-8
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                 // overlong
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::fromLegacyBytes(c.in), c.out) << c.in;
    }
}

TEST(Text, ValidatesTruncatedSequences) {
    // The sequence stops before its third byte, so it is rejected rather than read as a partial
    // character.
    EXPECT_FALSE(text::isValidUtf8("\xE2\x82"));
    EXPECT_FALSE(text::isValidUtf8("\xF4\x90\x80\x80")); // past U+10FFFF
    EXPECT_TRUE(text::isValidUtf8("\xF0\x9F\x98\x80"));
    EXPECT_TRUE(text::isValidUtf8(""));
}

TEST(Text, ComparesWithoutRegardToCase) {
    EXPECT_EQ(text::compareNoCase("Banana", "banana"), 0);
    EXPECT_LT(text::compareNoCase("apple", "Banana"), 0);
    EXPECT_GT(text::compareNoCase("cherry", "Banana"), 0);
    EXPECT_EQ(text::compareNoCase("\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89"), 0); // Été vs éTÉ
    EXPECT_EQ(text::compareNoCase("\xC5\x81\xC3\xB3"
                                  "d\xC5\xBA",
                                  "\xC5\x82\xC3\x93"
                                  "D\xC5\xB9"),
              0); // Łódź
    // When one string is a prefix of the other, the shorter one sorts first.
    EXPECT_LT(text::compareNoCase("ab", "abc"), 0);
    EXPECT_EQ(text::lower("\xC3\x84rger"), "\xC3\xA4rger");
}

TEST(Text, TrimsSpacesAndControlCharacters) {
    // Tab and carriage return are removed along with spaces, but the space inside the text stays.
    EXPECT_EQ(text::trim("  a b \t\r"), "a b");
    EXPECT_EQ(text::trim("   "), "");
}

TEST(Text, StorableTextsHoldNothingAnXmlExportCannotCarry) {
    // Tab, CR, LF and the replacement character U+FFFD are all accepted.
    EXPECT_TRUE(text::isStorable("Call back\tsoon\r\nok \xC3\xA9 \xEF\xBF\xBD"));
    EXPECT_FALSE(text::isStorable("a\x01" "b"));
    EXPECT_FALSE(text::isStorable(std::string("a\0b", 3)));
    EXPECT_FALSE(text::isStorable("x\x1f"));
    // U+FFFE and U+FFFF are refused, whether they come at the end or the start of the text.
    EXPECT_FALSE(text::isStorable("x\xEF\xBF\xBE"));
    EXPECT_FALSE(text::isStorable("\xEF\xBF\xBFy"));
}
