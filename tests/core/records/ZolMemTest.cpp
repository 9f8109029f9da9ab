/*
 * Checks ZolMem, a journal of nested tagged records, and ZolMemWalker, which walks it. Each record
 * starts with a four-byte little-endian length covering its own header, then a four-byte tag. A
 * container's payload is further records, and a field's payload is its value. A writer opens
 * containers with beginContainer, fills them with append calls and closes them with endContainer.
 * A walker made by over or from steps through siblings with next, descends with enter, and reads a
 * field only when its tag and size fit the read, so any damage must end in an Error or a clean
 * stop.
 */
#include "core/records/ZolMem.h"
#include "core/records/RecordTags.h"
#include "core/records/ZolMemWalker.h"
#include "core/util/Error.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

using namespace horvik::core;

namespace {
std::vector<std::uint8_t> bytesOf(const ZolMem& z) {
    // Copies the whole record, header included, for byte comparisons.
    return {z.data(), z.data() + z.size()};
}

// A small journal: a category-system record holding its root's category record, then a session.
ZolMem sampleJournal() {
    // The root container; the records below go into its payload in this order.
    ZolMem j(tags::kRoot);
    j.beginContainer(tags::kCatSysRecord);
    j.appendInt(42, tags::kGid);
    j.appendInt(1, tags::kUsersFlag);
    j.beginContainer(tags::kCategoryRecord);
    j.appendInt(43, tags::kGid);
    j.appendInt(42, tags::kMainRef);
    j.appendText("Projects", tags::kName);
    j.endContainer();
    j.endContainer();
    j.beginContainer(tags::kSessionRecord);
    j.appendInt(44, tags::kGid);
    j.appendDouble(40000.25, tags::kStart);
    j.appendInt(43, tags::kMainRef);
    j.endContainer();
    return j;
}
} // namespace

TEST(ZolMem, FreshContainerIsItsEightByteHeader) {
    ZolMem z(0x01000006);
    // The header alone: length 8, then the tag passed in, both low byte first.
    EXPECT_EQ(bytesOf(z), (std::vector<std::uint8_t>{8, 0, 0, 0, 6, 0, 0, 1}));
    EXPECT_TRUE(z.empty());
    z.appendText("", tags::kName);
    // An empty text still takes nine bytes: four of length, four of tag and its closing zero.
    EXPECT_EQ(z.payloadSize(), 9u);
    EXPECT_EQ(z.size(), 17u);
    // reset drops the payload and leaves the header as it was when fresh.
    z.reset();
    EXPECT_EQ(bytesOf(z), (std::vector<std::uint8_t>{8, 0, 0, 0, 6, 0, 0, 1}));
}

TEST(ZolMem, FieldsAreLittleEndianRecords) {
    ZolMem z(tags::kCategoryRecord);
    z.appendInt(0x01020304, tags::kGid);
    // The field record is 12 bytes (length, tag and the four value bytes, low byte first), so the
    // container's length becomes 8 + 12 = 20.
    EXPECT_EQ(bytesOf(z), (std::vector<std::uint8_t>{20, 0, 0, 0, 6, 0, 0, 1, 12, 0, 0, 0, 5, 0, 0x80, 0, 4, 3, 2, 1}));
}

TEST(ZolMem, NestedContainersKeepEveryLengthRight) {
    ZolMem j = sampleJournal();
    auto top = ZolMemWalker::over(j);
    ASSERT_TRUE(top.valid());
    // The walker over the journal sees the root itself, whose length is the full size.
    EXPECT_EQ(top.length(), j.size());
    auto rec = top.enter();
    ASSERT_TRUE(rec.valid());
    EXPECT_EQ(rec.tag(), tags::kCatSysRecord);
    auto f = rec.enter();
    // Reads follow write order, and next moves to the following sibling.
    EXPECT_EQ(f.readGid(), 42);
    f.next();
    EXPECT_EQ(f.readInt(), 1);
    f.next();
    ASSERT_EQ(f.tag(), tags::kCategoryRecord);
    auto cf = f.enter();
    EXPECT_EQ(cf.readGid(), 43);
    cf.next();
    EXPECT_EQ(cf.readRef(), 42);
    cf.next();
    EXPECT_EQ(cf.readText(), "Projects");
    cf.next();
    EXPECT_FALSE(cf.valid());
    // Running off the last field of a container leaves the walker invalid and at its end.
    EXPECT_TRUE(cf.atEnd());
    f.next();
    EXPECT_FALSE(f.valid());
    rec.next();
    ASSERT_EQ(rec.tag(), tags::kSessionRecord);
    auto sf = rec.enter();
    // The gid is skipped to reach the start time.
    sf.next();
    EXPECT_DOUBLE_EQ(sf.readDouble(), 40000.25);
    rec.next();
    EXPECT_FALSE(rec.valid());
    EXPECT_TRUE(rec.atEnd());
}

TEST(ZolMemWalker, EnteringAnEmptyContainerIsImmediatelyInvalid) {
    ZolMem z(tags::kRoot);
    // A root with no payload has no first record to enter.
    auto w = ZolMemWalker::over(z).enter();
    EXPECT_FALSE(w.valid());
    EXPECT_TRUE(w.atEnd());
}

TEST(ZolMemWalker, PrefixAndSkipSelectPartsOfTheRoot) {
    ZolMem j = sampleJournal();
    // firstLen is the byte length of the first top-level record, the category system.
    const std::size_t firstLen = ZolMemWalker::over(j).enter().length();

    // over limits the walk to a payload prefix, so a prefix of 0 holds no record; from starts at a
    // payload offset, so starting from 0 shows both records.
    EXPECT_FALSE(ZolMemWalker::over(j, 0).enter().valid());
    auto all = ZolMemWalker::from(j, 0).enter();
    int count = 0;
    for (; all.valid(); all.next()) {
        ++count;
    }
    EXPECT_EQ(count, 2);

    auto firstOnly = ZolMemWalker::over(j, firstLen).enter();
    ASSERT_TRUE(firstOnly.valid());
    EXPECT_EQ(firstOnly.tag(), tags::kCatSysRecord);
    firstOnly.next();
    EXPECT_FALSE(firstOnly.valid());

    // Starting from firstLen skips straight to the session record.
    auto rest = ZolMemWalker::from(j, firstLen).enter();
    ASSERT_TRUE(rest.valid());
    EXPECT_EQ(rest.tag(), tags::kSessionRecord);

    // A prefix that ends inside the second record does not show it.
    auto partial = ZolMemWalker::over(j, firstLen + 10).enter();
    partial.next();
    EXPECT_FALSE(partial.valid());
    // atEnd is false here because the walk stopped at a record the prefix cuts off, not at the end
    // of the data.
    EXPECT_FALSE(partial.atEnd());
}

TEST(ZolMemWalker, ReadsRequireTheRightKindAndSize) {
    ZolMem z(tags::kRoot);
    z.appendInt(5, tags::kCompleted);
    // Three bytes are too few for an int, and this name field has no closing zero.
    z.appendRaw("abc", 3, tags::kPriority); // int of the wrong size
    z.appendRaw("abc", 3, tags::kName);     // text without its zero
    z.appendDouble(1.5, tags::kStart);
    auto w = ZolMemWalker::over(z).enter();
    // The int field reads only as an int; read as text, reference, gid or double, or entered as a
    // container, it throws.
    EXPECT_EQ(w.readInt(), 5);
    EXPECT_THROW(w.readText(), Error);
    EXPECT_THROW(w.readRef(), Error);
    EXPECT_THROW(w.readGid(), Error);
    EXPECT_THROW(w.readDouble(), Error);
    EXPECT_THROW(w.enter(), Error);
    w.next();
    EXPECT_THROW(w.readInt(), Error);
    w.next();
    EXPECT_THROW(w.readText(), Error);
    w.next();
    EXPECT_DOUBLE_EQ(w.readDouble(), 1.5);
    w.next();
    EXPECT_FALSE(w.valid());
    // Past the last field, even tag() throws.
    EXPECT_THROW(w.tag(), Error);
    EXPECT_THROW(w.readInt(), Error);
}

TEST(ZolMemWalker, RewritesReferencesInPlaceAndRemovesRecords) {
    ZolMem j = sampleJournal();
    const std::size_t before = j.size();
    auto root = ZolMemWalker::over(j);
    auto rec = root.enter();
    // removeCurrent takes out the category-system record and leaves the walker on the session. The
    // root's own length is then lowered by the returned count so its header matches the new size.
    const std::size_t removed = rec.removeCurrent();
    j.adjustLengthAt(0, -static_cast<std::int64_t>(removed));
    ASSERT_TRUE(rec.valid());
    EXPECT_EQ(rec.tag(), tags::kSessionRecord);
    EXPECT_EQ(j.size(), before - removed);
    EXPECT_EQ(j.payloadSize(), j.size() - 8);

    auto f = rec.enter();
    f.next();
    f.next();
    // Two next calls reach the session's reference field, which is rewritten without moving bytes;
    // writing a gid there throws because the field is not a gid.
    f.writeRefInPlace(99);
    EXPECT_THROW(f.writeGidInPlace(1), Error);
    // A fresh walk confirms that both in-place writes landed in the bytes.
    auto again = ZolMemWalker::over(j).enter().enter();
    again.writeGidInPlace(77);
    EXPECT_EQ(again.readGid(), 77);
    again.next();
    again.next();
    EXPECT_EQ(again.readRef(), 99);
}

TEST(ZolMemWalker, SetPayloadSizeLetsBytesBeReadStraightIn) {
    ZolMem src = sampleJournal();
    ZolMem dst(tags::kRoot);
    // setPayloadSize sizes the payload and its header length first, so raw bytes can be copied
    // straight into it.
    dst.setPayloadSize(src.payloadSize());
    std::copy(src.payload(), src.payload() + src.payloadSize(), dst.payload());
    EXPECT_EQ(bytesOf(dst), bytesOf(src));
}

// Any damage to the bytes must end in a clean walk or an Error: never a read outside the buffer (the
// sanitizer run would catch one).
TEST(ZolMemWalker, SurvivesRandomCorruption) {
    const ZolMem pristine = sampleJournal();
    std::mt19937 rng(1234);
    int errors = 0;
    int fields = 0;
    for (int round = 0; round < 3000; ++round) {
        ZolMem z = pristine;
        // Each round changes one to four payload bytes and never the root header; every third
        // round also cuts the payload to a random shorter size.
        const int flips = 1 + static_cast<int>(rng() % 4);
        for (int k = 0; k < flips; ++k) {
            z.data()[8 + rng() % (z.size() - 8)] = static_cast<std::uint8_t>(rng());
        }
        if (round % 3 == 0) {
            z.setPayloadSize(rng() % z.payloadSize());
        }
        std::function<void(ZolMemWalker)> walk = [&](ZolMemWalker w) {
            // guard ends a level after 100 siblings, so a damaged walk always finishes.
            for (int guard = 0; w.valid() && guard < 100; w.next(), ++guard) {
                try {
                    const auto tag = w.tag();
                    // The tag picks which read to try, so a damaged tag leads to a read that must
                    // refuse a mismatched field.
                    if (tags::has(tag, tags::kContainer)) {
                        walk(w.enter());
                    } else if (tags::has(tag, tags::kText)) {
                        (void)w.readText();
                    } else if (tags::has(tag, tags::kDouble)) {
                        (void)w.readDouble();
                    } else {
                        (void)w.readInt();
                    }
                    // fields counts reads that succeeded, and errors counts those refused with an
                    // Error.
                    ++fields;
                } catch (const Error&) {
                    ++errors;
                }
            }
        };
        walk(ZolMemWalker::from(z, 0).enter());
    }
    // Both outcomes happen: damaged fields are refused, intact ones still read.
    EXPECT_GT(errors, 0);
    EXPECT_GT(fields, 3000);
}
