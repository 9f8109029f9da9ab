/*
 * Tests how the database file is read and written. A document is serialized into ZolMem containers
 * of tagged fields, and its payload bytes serve as the file. Persistence loads that file over
 * in-memory MemoryFiles. Damage does not throw: the reader keeps every record before the first
 * refused one and reports that record's byte offset through lastWarning and damagedAt, which
 * handMade's fixed prefix lets the tests predict. Some tests hand-build records after a one-system
 * prefix to check each loading rule. Others check full and filtered writes, an arena-owned
 * session's lifetime across undo, save and reload, and completeRecordsPrefix's frame scan.
 */
#include "StorageFixture.h"

#include "core/records/Bytes.h"
#include "core/database/DatabaseReader.h"
#include "core/database/DatabaseWriter.h"
#include "core/util/Error.h"

using namespace horvik::core;
using namespace horvik::core::testing;

namespace {

// Loads raw file bytes into a fresh document; returns the error text ("" on success).
std::string loadBytes(AdvTimerFile& doc, const std::string& bytes) {
    // The bytes are placed under one path in memory and loaded from there. Only a thrown Error
    // gives a non-empty result, as "key|suffix"; a file loaded with damage returns "" and reports
    // through lastWarning.
    MemoryFiles files;
    files.files["/x.ppe"] = bytes;
    Persistence p(doc, files);
    try {
        p.load("/x.ppe");
        return "";
    } catch (const Error& e) {
        return e.key() + "|" + e.suffix();
    }
}

// A file on disk holds exactly these payload bytes, so this string can be loaded back or compared
// with fileBytes.
std::string payload(const ZolMem& z) {
    return {reinterpret_cast<const char*>(z.payload()), z.payloadSize()};
}

} // namespace

TEST_F(StorageTest, FullWriteLoadsBackTheSameDocument) {
    // The copy gets its own clock set to the fixture's now, so both documents see the same time.
    FixedClock clock2(clock.now());
    AdvTimerFile copy(clock2);
    ASSERT_EQ(loadBytes(copy, fileBytes()), "");
    EXPECT_EQ(dump(copy), dump(d));
    EXPECT_EQ(copy.usersTreeIndex(), 2);
    // The first tree's root totals 7:30 after loading, so session lengths survive the round trip.
    EXPECT_EQ(copy.lengthText(copy.systems()[0]->root()), "7:30");
    // Writing the loaded copy gives the same bytes.
    ZolMem again(tags::kRoot);
    writeFull(copy, again);
    // Writing the loaded copy again gives the same bytes, so a load and a save change nothing.
    EXPECT_EQ(payload(again), fileBytes());
}

TEST_F(StorageTest, FilteredWriteKeepsTheFilterSubtreeWithItsAncestors) {
    // With Website as the Projects filter, the filtered write keeps Website, its children and its
    // ancestors up to the root, and drops Customer B. It keeps only the one session and the one
    // item filed inside that part of the tree.
    d.setFilterCategory(projects, website);
    ZolMem out(tags::kRoot);
    writeFiltered(d, out);
    FixedClock clock2(clock.now());
    AdvTimerFile copy(clock2);
    ASSERT_EQ(loadBytes(copy, payload(out)), "");
    const std::string text = dump(copy);
    EXPECT_NE(text.find("Customer A"), std::string::npos);
    EXPECT_NE(text.find("Design"), std::string::npos);
    EXPECT_EQ(text.find("Customer B"), std::string::npos);
    EXPECT_EQ(copy.sessions().size(), 1u);
    EXPECT_EQ(copy.items().size(), 1u); // filed on Website itself
}

TEST(DatabaseFile, EmptyFileIsAnEmptyDocument) {
    FixedClock clock(45000);
    AdvTimerFile doc(clock);
    // An empty file loads without error into a document with no trees.
    EXPECT_EQ(loadBytes(doc, ""), "");
    EXPECT_TRUE(doc.systems().empty());
}

namespace {
// A tiny hand-made database: one system (gid 1) with root 2 and child 3, then whatever `extra` adds.
std::string handMade(const std::function<void(ZolMem&)>& extra, bool secondSystem = false) {
    // The fixed prefix, whose byte size the damage checks below use as the offset of the first
    // added record. Every record puts its gid first, and a category names its parent through
    // kMainRef, with a root pointing at its system's gid.
    ZolMem z(tags::kRoot);
    auto system = [&](std::int32_t gid, std::int32_t root, const char* name) {
        z.beginContainer(tags::kCatSysRecord);
        z.appendInt(gid, tags::kGid);
        z.endContainer();
        z.beginContainer(tags::kCategoryRecord);
        z.appendInt(root, tags::kGid);
        z.appendInt(gid, tags::kMainRef);
        z.appendText(name, tags::kName);
        z.endContainer();
    };
    // System 1, root 2 and child 3 named Alpha are always present; with secondSystem, system 10
    // with root 11 follows, and extra's records come after that.
    system(1, 2, "Projects");
    z.beginContainer(tags::kCategoryRecord);
    z.appendInt(3, tags::kGid);
    z.appendInt(2, tags::kMainRef);
    z.appendText("Alpha", tags::kName);
    z.endContainer();
    if (secondSystem) {
        system(10, 11, "Users");
    }
    extra(z);
    return payload(z);
}
} // namespace

// Each case adds records after the prefix; an empty error means they load without any warning.
TEST(DatabaseFile, RecordRulesAndTheirErrors) {
    struct Case {
        const char* what;
        std::function<void(ZolMem&)> extra;
        bool secondSystem;
        std::string error; // "" = applies; else the record is refused
    };
    // Among the refusals: sessions whose references do not match the trees, a missing start, a
    // second gid, a reused gid, a system named where a category is needed, a stray top-level
    // field, a nameless category, a field before the gid, and a rename or delete of the wrong
    // target.
    const Case cases[] = {
        {"session with one reference in two systems",
         [](ZolMem& z) {
             z.beginContainer(tags::kSessionRecord);
             z.appendInt(20, tags::kGid);
             z.appendDouble(45000, tags::kStart);
             z.appendInt(3, tags::kMainRef);
             z.endContainer();
         },
         true, "file.open.invalid.msg|"},
        {"session filed under another tree's category",
         [](ZolMem& z) {
             z.beginContainer(tags::kSessionRecord);
             z.appendInt(20, tags::kGid);
             z.appendDouble(45000, tags::kStart);
             z.appendInt(11, tags::kMainRef);
             z.appendInt(3, tags::kMainRef);
             z.endContainer();
         },
         true, "file.open.invalid.msg|"},
        {"session without a start",
         [](ZolMem& z) {
             z.beginContainer(tags::kSessionRecord);
             z.appendInt(20, tags::kGid);
             z.appendInt(3, tags::kMainRef);
             z.endContainer();
         },
         false, "file.open.invalid.msg|"},
        {"session with a second gid",
         [](ZolMem& z) {
             z.beginContainer(tags::kSessionRecord);
             z.appendInt(20, tags::kGid);
             z.appendDouble(45000, tags::kStart);
             z.appendInt(21, tags::kGid);
             z.appendInt(3, tags::kMainRef);
             z.endContainer();
         },
         false, "file.open.invalid.msg|"},
        {"session under a gid already taken",
         [](ZolMem& z) {
             z.beginContainer(tags::kSessionRecord);
             z.appendInt(3, tags::kGid);
             z.appendDouble(45000, tags::kStart);
             z.appendInt(3, tags::kMainRef);
             z.endContainer();
         },
         false, "file.open.invalid.msg|"},
        {"session filed under a system instead of a category",
         [](ZolMem& z) {
             z.beginContainer(tags::kSessionRecord);
             z.appendInt(20, tags::kGid);
             z.appendDouble(45000, tags::kStart);
             z.appendInt(1, tags::kMainRef);
             z.endContainer();
         },
         false, "file.open.invalid.msg|"},
        {"to-do item filed under another tree's category",
         [](ZolMem& z) {
             z.beginContainer(tags::kTodoRecord);
             z.appendInt(20, tags::kGid);
             z.appendInt(11, tags::kMainRef);
             z.appendInt(3, tags::kMainRef);
             z.endContainer();
         },
         true, "file.open.invalid.msg|"},
        {"stray top-level text field", [](ZolMem& z) { z.appendText("x", tags::kName); }, false,
         "file.open.invalid.msg| Unknown type in file"},
        {"unknown container: children applied",
         [](ZolMem& z) {
             // The outer container's tag is one the reader does not know; its children are still
             // applied, so the rename inside turns Alpha into Beta.
             z.beginContainer(0x01000077);
             z.beginContainer(tags::kRenameRecord);
             z.appendInt(3, tags::kMainRef);
             z.appendText("Beta", tags::kName);
             z.endContainer();
             z.endContainer();
         },
         false, ""},
        {"category without a name",
         [](ZolMem& z) {
             z.beginContainer(tags::kCategoryRecord);
             z.appendInt(30, tags::kGid);
             z.appendInt(2, tags::kMainRef);
             z.endContainer();
         },
         false, "file.open.invalid.msg|"},
        {"field before the gid",
         [](ZolMem& z) {
             z.beginContainer(tags::kCategoryRecord);
             z.appendText("Late", tags::kName);
             z.appendInt(30, tags::kGid);
             z.appendInt(2, tags::kMainRef);
             z.endContainer();
         },
         false, "file.open.invalid.msg|"},
        {"duplicate gid",
         [](ZolMem& z) {
             z.beginContainer(tags::kCategoryRecord);
             z.appendInt(3, tags::kGid);
             z.appendInt(2, tags::kMainRef);
             z.appendText("Twin", tags::kName);
             z.endContainer();
         },
         false, "file.open.invalid.msg|"},
        {"rename of something that is not a category",
         [](ZolMem& z) {
             z.beginContainer(tags::kRenameRecord);
             z.appendInt(1, tags::kMainRef);
             z.appendText("x", tags::kName);
             z.endContainer();
         },
         false, "file.open.invalid.msg|"},
        {"delete of an unknown gid",
         [](ZolMem& z) {
             z.beginContainer(tags::kDeleteRecord);
             z.appendInt(999, tags::kMainRef);
             z.endContainer();
         },
         false, "file.open.invalid.msg|"},
    };
    // A refused record is damage: what lies before it loads, and the file is marked damaged from there on.
    for (const Case& c : cases) {
        // Each case gets a fresh clock, document and in-memory file, so one case's records cannot
        // affect the next.
        FixedClock clock(45000);
        AdvTimerFile doc(clock);
        MemoryFiles files;
        files.files["/x.ppe"] = handMade(c.extra, c.secondSystem);
        Persistence p(doc, files);
        ASSERT_NO_THROW(p.load("/x.ppe")) << c.what;
        if (c.error.empty()) {
            EXPECT_FALSE(p.lastWarning().has_value()) << c.what;
            // Only the unknown-container case loads without a warning, and its rename is what
            // makes the child Beta.
            EXPECT_EQ(doc.systems()[0]->root()->children()[0]->name(), "Beta") << c.what;
        } else {
            // Each case adds exactly one refused record, so the damage offset is the size of the
            // prefix alone, computed with an empty extra and the same secondSystem setting.
            const std::size_t before = handMade([](ZolMem&) {}, c.secondSystem).size();
            ASSERT_TRUE(p.lastWarning().has_value()) << c.what;
            EXPECT_EQ(p.lastWarning()->key(), "file.open.damaged") << c.what;
            EXPECT_EQ(p.damagedAt(), static_cast<std::int64_t>(before)) << c.what;
            // The refused record changed nothing: the child keeps the name Alpha it had before the
            // damage.
            EXPECT_EQ(doc.systems()[0]->root()->children()[0]->name(), "Alpha") << c.what;
        }
    }
}

TEST(DatabaseFile, SessionFieldsReadInAnyOrderAndUnknownOnesAreSkipped) {
    FixedClock clock(45000);
    AdvTimerFile doc(clock);
    // The first session writes its stop before its start, with an unknown field between them; the
    // reader must take both times and skip the unknown tag.
    const std::string bytes = handMade([](ZolMem& z) {
        z.beginContainer(tags::kSessionRecord);
        z.appendInt(20, tags::kGid);
        z.appendInt(3, tags::kMainRef);
        z.appendDouble(45000.5, tags::kStop);
        z.appendInt(7, 0x04000077); // a field this version does not know
        z.appendDouble(45000.25, tags::kStart);
        z.endContainer();
        // A session with no stop field loads as running.
        z.beginContainer(tags::kSessionRecord); // still running
        z.appendInt(21, tags::kGid);
        z.appendDouble(45000.75, tags::kStart);
        z.appendInt(3, tags::kMainRef);
        z.endContainer();
    });
    ASSERT_EQ(loadBytes(doc, bytes), "");
    ASSERT_EQ(doc.sessions().size(), 2u);
    const Period* done = doc.sessions()[0];
    EXPECT_EQ(done->gid(), 20);
    EXPECT_EQ(done->start(), 45000.25);
    EXPECT_TRUE(done->stopped());
    EXPECT_EQ(done->stop(), 45000.5);
    ASSERT_EQ(done->categories().size(), 1u);
    EXPECT_EQ(done->categories()[0]->name(), "Alpha");
    EXPECT_FALSE(doc.sessions()[1]->stopped());
    EXPECT_EQ(doc.runningSessions().size(), 1u);
}

// Loaded sessions live in the document's arena: deleting one, undoing, deleting again, saving (which frees what
// was deleted) and loading again must free each exactly once (the sanitizer build reports any other use).
TEST(DatabaseFile, LoadedSessionsSurviveDeleteUndoSaveAndReload) {
    // The gids 20 to 22 give starts 45000.20, 45000.21 and 45000.22, each with a stop 0.005 later,
    // so the sessions never overlap.
    FixedClock clock(45001);
    AdvTimerFile doc(clock);
    MemoryFiles files;
    files.files["/x.ppe"] = handMade([](ZolMem& z) {
        for (std::int32_t gid = 20; gid < 23; ++gid) {
            z.beginContainer(tags::kSessionRecord);
            z.appendInt(gid, tags::kGid);
            z.appendDouble(45000 + gid / 100.0, tags::kStart);
            z.appendDouble(45000 + gid / 100.0 + 0.005, tags::kStop);
            z.appendInt(3, tags::kMainRef);
            z.endContainer();
        }
    });
    Persistence p(doc, files);
    ASSERT_NO_THROW(p.load("/x.ppe"));
    ASSERT_EQ(doc.sessions().size(), 3u);
    // Deleting and then reverting must bring the same loaded session back, still owned by the
    // document's arena.
    doc.deleteSession(doc.sessions()[1]);
    doc.revertLast();
    ASSERT_EQ(doc.sessions().size(), 3u);
    // Index 0 is deleted twice: first gid 20, then gid 21, which has moved up. Gid 22 alone is
    // left for save and reload.
    doc.deleteSession(doc.sessions()[0]);
    doc.deleteSession(doc.sessions()[0]);
    ASSERT_NO_THROW(p.save("/x.ppe"));
    ASSERT_EQ(doc.sessions().size(), 1u);
    EXPECT_EQ(doc.sessions()[0]->gid(), 22);
    ASSERT_NO_THROW(p.load("/x.ppe"));
    ASSERT_EQ(doc.sessions().size(), 1u);
    EXPECT_EQ(doc.sessions()[0]->gid(), 22);
}

// The reader remembers the categories sessions name; a category deleted since must not be found through that.
TEST(DatabaseFile, ASessionNamingACategoryDeletedEarlierInTheFileIsDamage) {
    // Builds one stopped session filed on category 3.
    const auto session = [](ZolMem& z, std::int32_t gid) {
        z.beginContainer(tags::kSessionRecord);
        z.appendInt(gid, tags::kGid);
        z.appendDouble(45000, tags::kStart);
        z.appendDouble(45000.5, tags::kStop);
        z.appendInt(3, tags::kMainRef);
        z.endContainer();
    };
    // A session on 3, then the deletion of 3. Its byte size is where the second session, the
    // damaged record, begins.
    const auto upToTheDelete = [&](ZolMem& z) {
        session(z, 20);
        z.beginContainer(tags::kDeleteRecord);
        z.appendInt(3, tags::kMainRef);
        z.endContainer();
    };
    FixedClock clock(45001);
    AdvTimerFile doc(clock);
    MemoryFiles files;
    files.files["/x.ppe"] = handMade([&](ZolMem& z) {
        upToTheDelete(z);
        session(z, 21);
    });
    Persistence p(doc, files);
    ASSERT_NO_THROW(p.load("/x.ppe"));
    ASSERT_TRUE(p.lastWarning().has_value());
    EXPECT_EQ(p.lastWarning()->key(), "file.open.damaged");
    EXPECT_EQ(p.damagedAt(), static_cast<std::int64_t>(handMade(upToTheDelete).size()));
    ASSERT_EQ(doc.sessions().size(), 1u);
    // The first session survives, moved by the delete onto the tree's root.
    EXPECT_EQ(doc.sessions()[0]->categories()[0], doc.systems()[0]->root()); // re-booked by the delete
}

TEST(DatabaseFile, CategoryWhoseParentIsASystemReplacesItsRoot) {
    FixedClock clock(45000);
    AdvTimerFile doc(clock);
    ASSERT_EQ(loadBytes(doc, handMade([](ZolMem& z) {
                            // A category whose parent reference is the system gid 1 becomes the
                            // new root, and the old root 2 with its child 3 is dropped.
                            z.beginContainer(tags::kCategoryRecord);
                            z.appendInt(40, tags::kGid);
                            z.appendInt(1, tags::kMainRef);
                            z.appendText("New root", tags::kName);
                            z.endContainer();
                        })),
              "");
    ASSERT_EQ(doc.systems().size(), 1u);
    EXPECT_EQ(doc.systems()[0]->root()->gid(), 40);
    EXPECT_EQ(doc.systems()[0]->filterCategory()->gid(), 40);
    EXPECT_EQ(doc.findObject(2), nullptr);
    EXPECT_EQ(doc.findObject(3), nullptr); // the old tree went with its root
}

TEST(DatabaseFile, CreateRenameRenameDeleteLeavesARetiredGid) {
    FixedClock clock(45000);
    AdvTimerFile doc(clock);
    ASSERT_EQ(loadBytes(doc, handMade([](ZolMem& z) {
                            // Two renames and then a delete that moves what was filed on 3 to its
                            // parent 2.
                            for (const char* name : {"One", "Two"}) {
                                z.beginContainer(tags::kRenameRecord);
                                z.appendInt(3, tags::kMainRef);
                                z.appendText(name, tags::kName);
                                z.endContainer();
                            }
                            z.beginContainer(tags::kDeleteRecord);
                            z.appendInt(3, tags::kMainRef);
                            z.appendInt(2, tags::kNewParent);
                            z.endContainer();
                        })),
              "");
    EXPECT_TRUE(doc.systems()[0]->root()->children().empty());
    EXPECT_EQ(doc.findObject(3), nullptr);
    EXPECT_FALSE(doc.isFreeGid(3));
    // The gid source draws 6, which would yield gid 3 according to the existing comment, so
    // createGid must skip the retired gid and return something else.
    doc.setGidSource([] { return 6u; }); // would draw 3
    EXPECT_NE(doc.createGid(), 3);
}

TEST(DatabaseFile, LaterChangeRecordsWin) {
    FixedClock clock(45000);
    AdvTimerFile doc(clock);
    ASSERT_EQ(loadBytes(doc, handMade([](ZolMem& z) {
                            z.beginContainer(tags::kTodoRecord);
                            z.appendInt(50, tags::kGid);
                            z.appendInt(0, tags::kCompleted);
                            z.appendInt(4, tags::kPriority);
                            z.appendText("Caf\xE9", tags::kTodoText); // Windows-1252 text of an older file
                            z.appendInt(3, tags::kMainRef);
                            z.endContainer();
                            // Each change record overrides only the fields it carries: the first
                            // changes the priority, the second the completed flag, and the text
                            // stays as created.
                            z.beginContainer(tags::kChangeTodoRecord);
                            z.appendInt(50, tags::kMainRef);
                            z.appendInt(8, tags::kPriority);
                            z.endContainer();
                            z.beginContainer(tags::kChangeTodoRecord);
                            z.appendInt(50, tags::kMainRef);
                            z.appendInt(1, tags::kCompleted);
                            z.endContainer();
                        })),
              "");
    ASSERT_EQ(doc.items().size(), 1u);
    EXPECT_EQ(doc.items()[0]->priority, 8);
    // The single-byte text from the file is stored in its UTF-8 form.
    EXPECT_EQ(doc.items()[0]->text, "Caf\xC3\xA9");
    EXPECT_TRUE(doc.items()[0]->isCompleted());
    // The item is completed, so Alpha's count of to-do items is 0.
    EXPECT_EQ(doc.systems()[0]->root()->children()[0]->todoCount(), 0);
}

TEST(DatabaseFile, UsersFlagsDecideTheUsersTree) {
    FixedClock clock(45000);
    AdvTimerFile doc(clock);
    // handMade writes no users flag on either system.
    ASSERT_EQ(loadBytes(doc, handMade([](ZolMem&) {}, true)), "");
    EXPECT_EQ(doc.usersTreeIndex(), 1); // no flags: the last system
}

// Each record begins with an int32 length, so the loop steps from one record start to the next to
// collect every start, and the file's end counts as one more.
TEST(DatabaseFile, CompleteRecordsPrefixStopsAtTheFirstBrokenFrame) {
    const std::string good = handMade([](ZolMem&) {});
    const auto* p = reinterpret_cast<const std::uint8_t*>(good.data());
    EXPECT_EQ(completeRecordsPrefix(p, good.size()), good.size());
    std::vector<std::size_t> starts;
    for (std::size_t pos = 0; pos < good.size(); pos += static_cast<std::size_t>(bytes::getI32(p + pos))) {
        starts.push_back(pos);
    }
    starts.push_back(good.size());
    // For every cut the expected result is the largest record start not past the cut. If records
    // start at 0, a and b, any cut from a up to just before b gives a.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        std::size_t expected = 0;
        for (std::size_t s : starts) {
            if (s <= cut) {
                expected = s;
            }
        }
        EXPECT_EQ(completeRecordsPrefix(p, cut), expected) << cut;
    }
    // Twelve zero bytes after the last record are not counted as a record, so the prefix still
    // ends at good's size.
    std::string withZeros = good + std::string(12, '\0');
    EXPECT_EQ(completeRecordsPrefix(reinterpret_cast<const std::uint8_t*>(withZeros.data()), withZeros.size()),
              good.size());
}
