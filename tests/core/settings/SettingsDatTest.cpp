/*
 * Tests the binary settings.dat codec. encodeSettingsDat writes 28 values in a fixed little-endian
 * order: int32s, bytes, doubles, length-prefixed texts and blobs, and counted lists.
 * decodeSettingsDat reads them into an existing SettingsDat and keeps whatever the data ends
 * before. loadSettingsDat and saveSettingsDat wrap the codec with a file and a writer. The tests
 * check the round trip, the exact layout, older and cut-off files, text-length limits, oversized
 * counts and overlong texts.
 */
#include "core/settings/SettingsDat.h"

#include "core/util/Error.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

using namespace horvik::core;
using horvik::test::TempFolder;

namespace {

// Every value differs from its default, so a value that is not read back shows.
SettingsDat allChanged() {
    SettingsDat s;
    s.lastFile = "/home/u/Zeit f\xC3\xBCr alle.ppe";
    // 0x3FFFFFFF is a large id, so a gid cut to fewer bytes would show.
    s.expandedGids = {3, 17, 0x3FFFFFFF};
    s.upperHeight = 320;
    s.clientHeight = 600;
    // Panel states are length-counted blobs without a closing zero, so embedded zero bytes and an
    // empty entry must survive.
    s.panelStates = {std::string("\x10\x00\x00\x00\x02\x00\x00\x00", 8), "", "xyz"};
    s.lowerSplit = 210;
    s.maximised = true;
    s.filterCategories = {-1, 42};
    s.timeSpanKind = 1;
    s.timeSpanFrom = 45292.0;
    s.timeSpanTo = 45299.0;
    s.syncInterval = 120000;
    s.hideCompletedTasks = true;
    s.layoutTreeCount = 3;
    s.currentUser = 77;
    s.left = 10;
    s.top = 20;
    s.width = 800;
    s.height = 500;
    s.currentView = 0;
    s.examplesGenerated = true;
    s.showStartScreen = false;
    s.recentFiles = {"/a.ppe", "/b/c.ppe"};
    s.startWithWindows = true;
    s.tip = {5, 45290.5, false};
    s.lowerSplitManualEntry = 190;
    s.upperHeightManualEntry = 280;
    return s;
}

// Decoding into a copy of `into` lets a test start from non-default values and see which ones the
// data replaced.
SettingsDat decoded(std::string_view bytes, SettingsDat into = {}) {
    decodeSettingsDat(bytes, into);
    return into;
}

// Finds where the double's 8 little-endian bytes first appear, to locate a field in the encoded
// bytes. The marker value must be unique in the data.
std::size_t offsetOf(const std::string& bytes, double marker) {
    char pattern[8];
    const auto bits = std::bit_cast<std::uint64_t>(marker);
    for (int i = 0; i < 8; ++i) {
        pattern[i] = static_cast<char>(bits >> (8 * i));
    }
    const auto at = bytes.find(std::string_view(pattern, 8));
    EXPECT_NE(at, std::string::npos);
    return at;
}

// An independent little-endian encoder for the layout test.
struct Bytes {
    std::string out;
    // The cast to uint32 gives two's complement bytes: -1 becomes FF FF FF FF.
    Bytes& i32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) {
            out += static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
        }
        return *this;
    }
    Bytes& f64(double v) {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i) {
            out += static_cast<char>(bits >> (8 * i));
        }
        return *this;
    }
    Bytes& u8(std::uint8_t v) {
        out += static_cast<char>(v);
        return *this;
    }
    Bytes& raw(std::string_view s) {
        out += s;
        return *this;
    }
};

} // namespace

TEST(SettingsDat, SavingThenLoadingReproducesEveryValue) {
    const SettingsDat saved = allChanged();
    // Both a fully changed value and the defaults must come back equal.
    EXPECT_EQ(decoded(encodeSettingsDat(saved)), saved);
    EXPECT_EQ(decoded(encodeSettingsDat(SettingsDat{})), SettingsDat{});
}

TEST(SettingsDat, WritesTheDocumentedLayout) {
    SettingsDat s;
    s.lastFile = "ab";
    s.expandedGids = {9};
    s.panelStates = {"xyz"};
    s.filterCategories = {4, -1};
    s.recentFiles = {"c"};
    s.tip = {2, 1.5, true};
    Bytes e;
    e.i32(3).raw("ab").u8(0);                                 // 1: the length counts the closing zero
    e.i32(1).i32(9);                                          // 2
    e.i32(0).i32(0);                                          // 3, 4
    e.i32(1).i32(3).raw("xyz");                               // 5
    e.i32(0).i32(0);                                          // 6, 7
    e.i32(2).i32(4).i32(-1);                                  // 8
    e.i32(0).f64(0.0).f64(0.0);                               // 9-11
    e.i32(300000).u8(0).u8(1);                                // 12-14: the reserved byte is 1
    e.i32(-1).i32(-1);                                        // 15, 16
    e.i32(-1).i32(-1).i32(-1).i32(-1);                        // 17-20
    e.i32(2).i32(0).u8(1);                                    // 21-23
    e.i32(1).i32(2).raw("c").u8(0);                           // 24
    e.u8(0);                                                  // 25
    e.i32(2).i32(0).f64(1.5).u8(1).raw(std::string(7, '\0')); // 26: padding is zero
    e.i32(0).i32(0);                                          // 27, 28
    const std::string& expected = e.out;
    EXPECT_EQ(encodeSettingsDat(s), expected);
}

TEST(SettingsDat, TheReservedByteIsSkipped) {
    const SettingsDat saved = allChanged();
    std::string bytes = encodeSettingsDat(saved);
    // After timeSpanTo come its own 8 bytes, the 4-byte sync interval and the hide-completed byte;
    // the reserved byte is the next one.
    const std::size_t reserved = offsetOf(bytes, saved.timeSpanTo) + 8 + 4 + 1;
    ASSERT_EQ(bytes[reserved], 1);
    // Any reserved value decodes the same, because that byte is not read into any field.
    bytes[reserved] = 0x5A;
    EXPECT_EQ(decoded(bytes), saved);
}

TEST(SettingsDat, LoadsAnOlderFileWithDefaultsForTheRest) {
    const SettingsDat saved = allChanged();
    const std::string full = encodeSettingsDat(saved);
    // Values 22 to 28: int32, byte, the recent list, byte, 24 bytes of tip state, two int32.
    std::size_t tail = 4 + 1 + 4 + 1 + 24 + 4 + 4;
    for (const std::string& file : saved.recentFiles) {
        // Each recent file takes a 4-byte length, its text and a closing zero.
        tail += 4 + file.size() + 1;
    }
    const SettingsDat loaded = decoded(std::string_view(full).substr(0, full.size() - tail));

    SettingsDat expected = saved;
    const SettingsDat defaults;
    expected.examplesGenerated = defaults.examplesGenerated;
    expected.showStartScreen = defaults.showStartScreen;
    expected.recentFiles = defaults.recentFiles;
    expected.startWithWindows = defaults.startWithWindows;
    expected.tip = defaults.tip;
    expected.lowerSplitManualEntry = saved.lowerSplit; // the manual entry view starts with the others' sizes
    expected.upperHeightManualEntry = saved.upperHeight;
    EXPECT_EQ(loaded, expected);
}

TEST(SettingsDat, AValueCutOffByTheEndKeepsItsDefault) {
    const SettingsDat saved = allChanged();
    const std::string full = encodeSettingsDat(saved);
    const std::size_t from = offsetOf(full, saved.timeSpanFrom);
    // The cut keeps 5 of timeSpanFrom's 8 bytes. Everything before it is read, and everything from
    // it on keeps its default.
    const SettingsDat loaded = decoded(std::string_view(full).substr(0, from + 5));
    EXPECT_EQ(loaded.timeSpanKind, saved.timeSpanKind);
    EXPECT_EQ(loaded.filterCategories, saved.filterCategories);
    EXPECT_EQ(loaded.timeSpanFrom, SettingsDat{}.timeSpanFrom) << "three bytes short: nothing is read";
    EXPECT_EQ(loaded.syncInterval, SettingsDat{}.syncInterval);
    EXPECT_EQ(loaded.width, SettingsDat::kNoPlacement);

    // A list cut off keeps the entries that are whole.
    const std::size_t gids = 4 + saved.lastFile.size() + 1 + 4;
    // The cut keeps one whole gid and 2 bytes of the second, so only gid 3 is kept and upperHeight
    // is never reached.
    const SettingsDat partial = decoded(std::string_view(full).substr(0, gids + 4 + 2));
    EXPECT_EQ(partial.expandedGids, (std::set<std::int32_t>{3}));
    EXPECT_EQ(partial.lastFile, saved.lastFile);
    EXPECT_EQ(partial.upperHeight, 0);

    // Every cut loads without error and without reading outside the data.
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        // Each cut is decoded over non-default values, so a read past the cut would also show as a
        // changed value.
        EXPECT_NO_THROW(decoded(std::string_view(full).substr(0, cut), saved)) << cut;
    }
}

TEST(SettingsDat, AOneByteFileChangesNothing) {
    SettingsDat before = allChanged();
    before.lowerSplitManualEntry = 0; // not even the manual entry sizes are filled in
    before.upperHeightManualEntry = 0;
    // One byte is too short for the first length field.
    EXPECT_EQ(decoded("\x01", before), before);
}

TEST(SettingsDat, ManualEntrySizesOfZeroTakeTheOtherViewsSizes) {
    SettingsDat saved = allChanged();
    saved.lowerSplitManualEntry = 0;
    saved.upperHeightManualEntry = 0;
    // Zero sizes for the manual entry view are replaced on load by lowerSplit and upperHeight.
    const SettingsDat loaded = decoded(encodeSettingsDat(saved));
    EXPECT_EQ(loaded.lowerSplitManualEntry, saved.lowerSplit);
    EXPECT_EQ(loaded.upperHeightManualEntry, saved.upperHeight);
}

TEST(SettingsDat, ListsAreReplacedNotExtended) {
    SettingsDat before = allChanged();
    before.recentFiles = {"/stale.ppe"};
    SettingsDat saved;
    saved.recentFiles = {"/fresh.ppe"};
    // Every list in the data replaces the target's list, even when the data's list is empty.
    const SettingsDat loaded = decoded(encodeSettingsDat(saved), before);
    EXPECT_TRUE(loaded.expandedGids.empty());
    EXPECT_TRUE(loaded.panelStates.empty());
    EXPECT_TRUE(loaded.filterCategories.empty());
    EXPECT_EQ(loaded.recentFiles, saved.recentFiles);
}

TEST(SettingsDat, ATextLengthOutside0To5000StopsTheLoad) {
    struct Case {
        std::string bytes;
        std::string message;
    };
    SettingsDat withRecent;
    withRecent.recentFiles = {"/a.ppe"};
    std::string badRecent = encodeSettingsDat(withRecent);
    // The length field sits in the 4 bytes just before the recent file's text. It is overwritten
    // with 6000.
    const std::size_t recentLength = badRecent.find("/a.ppe") - 4;
    badRecent.replace(recentLength, 4, Bytes{}.i32(6000).out);
    const Case cases[] = {
        {Bytes{}.i32(5001).raw(std::string(6000, 'x')).out, "String size is 5001"},
        {Bytes{}.i32(-1).out, "String size is -1"},
        {badRecent, "String size is 6000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            decoded(c.bytes);
            FAIL() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.text(), c.message);
        }
    }
}

TEST(SettingsDat, CountsLargerThanTheFileEndWithTheData) {
    // After an empty lastFile (its length 1 counts the zero), a count of 0x7FFFFFFF meets only two
    // ids. Both are kept, and upperHeight keeps its default.
    const SettingsDat huge = decoded(Bytes{}.i32(1).u8(0).i32(0x7FFFFFFF).i32(5).i32(6).out);
    EXPECT_EQ(huge.expandedGids, (std::set<std::int32_t>{5, 6}));
    EXPECT_EQ(huge.upperHeight, 0);

    // A negative count gives an empty list, and reading goes on: the next int32, 250, becomes
    // upperHeight.
    const SettingsDat negative = decoded(Bytes{}.i32(1).u8(0).i32(-4).i32(250).out);
    EXPECT_TRUE(negative.expandedGids.empty());
    EXPECT_EQ(negative.upperHeight, 250);

    // A panel blob claiming 0x7FFFFFFF bytes with only "ab" left is dropped, and lowerSplit keeps
    // its default.
    const SettingsDat bigBlob = decoded(Bytes{}.i32(1).u8(0).i32(0).i32(0).i32(0).i32(1).i32(0x7FFFFFFF).raw("ab").out);
    EXPECT_TRUE(bigBlob.panelStates.empty());
    EXPECT_EQ(bigBlob.lowerSplit, 0);
}

TEST(SettingsDat, AnOverlongTextIsCutSoTheFileStaysReadable) {
    SettingsDat s;
    // The cut falls inside é, so the whole character is dropped, leaving only the 4998 a's.
    s.lastFile = std::string(4998, 'a') + "\xC3\xA9" + "tail"; // the cut would split the two-byte character
    const SettingsDat loaded = decoded(encodeSettingsDat(s));
    EXPECT_EQ(loaded.lastFile, std::string(4998, 'a'));
}

TEST(SettingsDat, AMissingFileLeavesTheValuesAlone) {
    TempFolder folder;
    SettingsDat s = allChanged();
    // A missing file is not an error and leaves every value as it was.
    loadSettingsDat(folder.file("settings.dat"), s);
    EXPECT_EQ(s, allChanged());

    const auto writer = [](const std::string& path, std::string_view bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    };
    // Saving through the writer and loading back gives the same values.
    ASSERT_TRUE(saveSettingsDat(folder.file("settings.dat"), allChanged(), writer));
    SettingsDat fresh;
    loadSettingsDat(folder.file("settings.dat"), fresh);
    EXPECT_EQ(fresh, allChanged());
}
