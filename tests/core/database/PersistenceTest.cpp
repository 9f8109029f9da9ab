/*
 * Tests how a document is kept in one shared file. Each test builds Copy objects over the
 * fixture's in-memory files and clock, loads kDb, changes the document, then saves, persists the
 * journal or reloads. It checks the file bytes, side files, warnings and the Error keys thrown. A
 * save first takes in whatever other copies appended after this copy's base, then appends its own
 * records. So several tests run two copies against one file and compare dump() of a freshly loaded
 * third copy with the copy that saved. The later tests damage the bytes by hand to check how torn
 * tails and damage are told apart.
 */
#include "StorageFixture.h"

#include "core/database/DatabaseReader.h"
#include "core/util/Error.h"

using namespace horvik::core;
using namespace horvik::core::testing;

namespace {
// Depth-first search that checks c itself before its children, in order, and returns the first
// node with that name. It returns nullptr when none matches, which lets tests assert that a
// category is gone.
Category* find(Category* c, const std::string& name) {
    if (c->name() == name) {
        return c;
    }
    for (Category* child : c->children()) {
        if (Category* f = find(child, name)) {
            return f;
        }
    }
    return nullptr;
}
// Searches the tree of the system at this index in systems(). In these tests index 0 holds Design,
// Website and the customers, 1 holds Coding and Meetings, and 2 holds Ann and Bob.
Category* find(AdvTimerFile& doc, std::size_t system, const std::string& name) {
    return find(doc.systems()[system]->root(), name);
}
} // namespace

TEST_F(StorageTest, SaveAppendsTheJournalAndReloadsTheSame) {
    Copy a(files, clock);
    a.persistence.load(kDb);
    EXPECT_FALSE(a.persistence.needsSave());
    // File length before the save, so the test can check that the save appended rather than left
    // the file alone.
    const std::size_t before = fileBytes().size();
    Category* logo = a.doc.addChild(find(a.doc, 0, "Design"), "Logo");
    a.doc.rename(logo, "Logos");
    Period* s = a.doc.newSession(at(2024, 3, 13, 8), {logo, find(a.doc, 1, "Coding"), find(a.doc, 2, "Ann")});
    a.doc.addSession(s);
    // Writes the unsaved changes to kDb + ".journal"; a later load can offer to replay them.
    a.persistence.persistJournal();
    EXPECT_TRUE(files.files.count(kDb + ".journal"));
    EXPECT_TRUE(a.persistence.needsSave());
    a.persistence.save(kDb);
    EXPECT_FALSE(a.persistence.needsSave());
    // A completed save clears the undo history, even though the rename and the session were
    // undoable before it.
    EXPECT_FALSE(a.doc.canUndo());
    EXPECT_FALSE(files.files.count(kDb + ".journal")); // gone once the append is durable
    EXPECT_GT(fileBytes().size(), before);
    // The base is the offset up to which this copy has read the file. After its own append it
    // equals the file length, so the next save starts taking in records from exactly the end.
    EXPECT_EQ(a.doc.journal().baseSize(), static_cast<std::int64_t>(fileBytes().size()));
    EXPECT_EQ(a.store.busySaves, 1); // the running sessions are written down with every save

    Copy b(files, clock);
    b.persistence.load(kDb);
    // A fresh copy that loads only the file must rebuild the same document as the one that saved
    // it.
    EXPECT_EQ(dump(b.doc), dump(a.doc));
}

// Two saves with no changes must not append empty records: the bytes stay identical.
TEST_F(StorageTest, SavingWithoutChangesWritesNothing) {
    Copy a(files, clock);
    a.persistence.load(kDb);
    const std::string before = fileBytes();
    a.persistence.save(kDb);
    a.persistence.save(kDb);
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(StorageTest, SaveRefusesAnotherPathAShrunkenFileAndALockedFile) {
    Copy a(files, clock);
    a.persistence.load(kDb);
    a.doc.rename(find(a.doc, 0, "Design"), "Layout");
    try {
        // The target path must equal the path the document was loaded from; saveAs is the way to
        // write elsewhere.
        a.persistence.save("/other.ppe");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), "Cannot save to another filename: /other.ppe. Loaded from " + kDb);
    }
    // A path in files.locked makes the open fail as a lock conflict, reported as merge.error.open.
    files.locked.insert(kDb);
    try {
        a.persistence.save(kDb);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.key(), "merge.error.open");
    }
    files.locked.clear();
    // Cutting 10 bytes leaves the file shorter than this copy's base, which the save refuses as
    // merge.error.shrinked.
    files.files[kDb].resize(fileBytes().size() - 10);
    try {
        a.persistence.save(kDb);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.key(), "merge.error.shrinked");
    }
    // None of the three refused saves consumed the rename.
    EXPECT_TRUE(a.persistence.needsSave()); // the change is still there to save later
}

TEST_F(StorageTest, TwoCopiesMergeTheirChanges) {
    Copy a(files, clock);
    Copy b(files, clock);
    a.persistence.load(kDb);
    b.persistence.load(kDb);
    // Both copies loaded the same two fixture sessions; each now adds one of its own.
    a.doc.addSession(a.doc.newSession(at(2024, 3, 13, 7),
                                      {find(a.doc, 0, "Design"), find(a.doc, 1, "Coding"), find(a.doc, 2, "Ann")}));
    a.doc.addChild(find(a.doc, 0, "Customer B"), "From A");
    a.persistence.save(kDb);

    b.doc.addSession(b.doc.newSession(
        at(2024, 3, 13, 8), {find(b.doc, 0, "Customer B"), find(b.doc, 1, "Meetings"), find(b.doc, 2, "Bob")}));
    b.doc.rename(find(b.doc, 0, "Website"), "Web");
    b.persistence.save(kDb); // takes in A's records first, then appends its own

    // The count is 2 from the fixture, plus A's 1, plus B's 1, giving 4.
    EXPECT_EQ(b.doc.sessions().size(), 4u);
    EXPECT_NE(find(b.doc, 0, "From A"), nullptr);
    EXPECT_NE(find(b.doc, 0, "Web"), nullptr);
    Copy c(files, clock);
    c.persistence.load(kDb);
    EXPECT_EQ(dump(c.doc), dump(b.doc));
    // A has no changes of its own, but the save still takes in B's appended records, so A ends up
    // identical to a fresh load.
    a.persistence.save(kDb); // A takes in B's records
    EXPECT_EQ(dump(a.doc), dump(c.doc));
}

TEST_F(StorageTest, MergeDropsARenameOfACategoryTheOtherCopyDeleted) {
    Copy a(files, clock);
    Copy b(files, clock);
    a.persistence.load(kDb);
    b.persistence.load(kDb);
    // A deletes Design and saves first, so the file now holds the deletion.
    a.doc.deleteCategory(find(a.doc, 0, "Design"));
    a.persistence.save(kDb);
    Category* bDesign = find(b.doc, 0, "Design");
    b.doc.rename(bDesign, "Artwork");
    Period* s = b.doc.newSession(at(2024, 3, 13, 8), {bDesign, find(b.doc, 1, "Coding"), find(b.doc, 2, "Ann")});
    b.doc.addSession(s);
    const std::size_t before = fileBytes().size();
    // B's save reads A's deletion before appending. B's rename of the deleted category is dropped
    // with a merge.changesDropped warning. B's session is kept but moved onto the deleted
    // category's parent.
    b.persistence.save(kDb);
    EXPECT_EQ(find(b.doc, 0, "Artwork"), nullptr);
    EXPECT_EQ(find(b.doc, 0, "Design"), nullptr);
    EXPECT_EQ(b.persistence.lastWarning()->key(), "merge.changesDropped");
    // The session filed on the deleted category lands on its parent.
    ASSERT_EQ(b.doc.sessions().size(), 3u);
    // Website is Design's parent in the fixture, so it is where the session was refiled.
    EXPECT_EQ(b.doc.sessions().back()->categories()[0]->name(), "Website");
    Copy c(files, clock);
    c.persistence.load(kDb);
    EXPECT_EQ(dump(c.doc), dump(b.doc));
    // Only the session record was appended, not the rename.
    EXPECT_LT(fileBytes().size() - before, 120u);
}

TEST_F(StorageTest, CollidingGidsAreRenumberedAndLaterRecordsFollow) {
    Copy a(files, clock);
    Copy b(files, clock);
    a.persistence.load(kDb);
    b.persistence.load(kDb);
    // Both gid sources return the same fixed value, so the two new categories get equal gids, as
    // asserted just below.
    a.doc.setGidSource([] { return 2u * 777777u; });
    b.doc.setGidSource([] { return 2u * 777777u; });
    Category* fromA = a.doc.addChild(find(a.doc, 0, "Customer B"), "From A");
    Category* fromB = b.doc.addChild(find(b.doc, 0, "Customer A"), "From B");
    ASSERT_EQ(fromA->gid(), fromB->gid());
    b.doc.rename(fromB, "From B, renamed");
    a.persistence.save(kDb);
    // With the fixed source cleared, B can draw a fresh gid when its category has to be
    // renumbered.
    b.doc.setGidSource(nullptr);
    // While taking in A's records, B finds A's category under the same gid. B renumbers its own
    // category, and its later rename record follows the new gid.
    b.persistence.save(kDb);
    Category* renamed = find(b.doc, 0, "From B, renamed");
    ASSERT_NE(renamed, nullptr);
    EXPECT_NE(renamed->gid(), 777777);
    // The category already in the file keeps the colliding gid; only the one from the saving copy
    // is renumbered.
    EXPECT_EQ(find(b.doc, 0, "From A")->gid(), 777777);
    Copy c(files, clock);
    c.persistence.load(kDb);
    EXPECT_EQ(dump(c.doc), dump(b.doc));
}

TEST_F(StorageTest, JournalLeftByACrashIsOfferedAtTheNextLoad) {
    {
        Copy crashed(files, clock);
        crashed.persistence.load(kDb);
        crashed.doc.rename(find(crashed.doc, 0, "Design"), "Layout");
        // The journal is written, and the copy is then destroyed without saving, as a crash would
        // leave it.
        crashed.persistence.persistJournal();
    } // gone without saving
    Copy yes(files, clock);
    // The test prompter hands out these answers in order and records every question it is asked.
    yes.prompter.answers = {Prompter::Answer::Yes};
    yes.persistence.load(kDb);
    ASSERT_EQ(yes.prompter.asked.size(), 1u);
    // The question and caption are passed as message keys, not as finished text.
    EXPECT_EQ(yes.prompter.asked[0].text, "merge.BackupQ");
    EXPECT_EQ(yes.prompter.asked[0].caption, "merge.BackupC");
    EXPECT_NE(find(yes.doc, 0, "Layout"), nullptr);
    // A replayed journal comes back as undoable changes rather than as part of the loaded file.
    EXPECT_TRUE(yes.doc.canUndo());
    yes.doc.undoLast(); // the replayed change can be undone
    EXPECT_NE(find(yes.doc, 0, "Design"), nullptr);

    Copy no(files, clock);
    no.prompter.answers = {Prompter::Answer::No};
    // Answering No loads only the file, and the journal file stays on disk.
    no.persistence.load(kDb);
    EXPECT_NE(find(no.doc, 0, "Design"), nullptr);
    EXPECT_TRUE(files.files.count(kDb + ".journal"));
    // This copy has no changes, so persisting its journal removes the leftover file.
    no.persistence.persistJournal();
    EXPECT_FALSE(files.files.count(kDb + ".journal"));
}

TEST_F(StorageTest, JournalOfASaveThatCompletedIsNotReplayedTwice) {
    Copy a(files, clock);
    a.persistence.load(kDb);
    a.doc.addSession(a.doc.newSession(at(2024, 3, 13, 7),
                                      {find(a.doc, 0, "Design"), find(a.doc, 1, "Coding"), find(a.doc, 2, "Ann")}));
    a.persistence.persistJournal();
    // Keeps the journal bytes from before the save so the test can restore them afterwards.
    const std::string journal = files.files.at(kDb + ".journal");
    a.persistence.save(kDb);
    files.files[kDb + ".journal"] = journal; // died after the append, before removing the journal file
    Copy b(files, clock);
    // The load finds the journal's changes already in the file, so it neither asks nor replays
    // them. The count is 2 fixture sessions plus the one appended, giving 3, not 4.
    b.persistence.load(kDb);
    EXPECT_TRUE(b.prompter.asked.empty());
    EXPECT_EQ(b.doc.sessions().size(), 3u);
    EXPECT_FALSE(b.doc.canUndo());
}

TEST_F(StorageTest, FailedAppendCutsBackAndKeepsTheJournal) {
    Copy a(files, clock);
    a.persistence.load(kDb);
    const std::string before = fileBytes();
    a.doc.rename(find(a.doc, 0, "Design"), "Layout");
    // Makes the in-memory file system fail every append with "No space left on device".
    files.failAppends = true;
    try {
        a.persistence.save(kDb);
        ADD_FAILURE() << "a failed append must not pass for a save";
    } catch (const Error& e) {
        EXPECT_EQ(e.key(), "file.write.error.msg");
        EXPECT_EQ(e.suffix(), "\nNo space left on device") << "the system's reason, once";
    }
    // Whatever the failed append wrote is cut back, so the file is byte-for-byte as before.
    EXPECT_EQ(fileBytes(), before);
    EXPECT_TRUE(a.persistence.needsSave());
    // The journal survives, so the change is not lost if the program stops now.
    EXPECT_TRUE(files.files.count(kDb + ".journal"));
    files.failAppends = false;
    // With appends working again, the same change saves normally.
    a.persistence.save(kDb);
    Copy b(files, clock);
    b.persistence.load(kDb);
    EXPECT_NE(find(b.doc, 0, "Layout"), nullptr);
}

TEST_F(StorageTest, IncompleteTailIsLeftOutAndRepairedByTheNextSave) {
    Copy a(files, clock);
    a.persistence.load(kDb);
    a.doc.addSession(a.doc.newSession(at(2024, 3, 13, 7),
                                      {find(a.doc, 0, "Design"), find(a.doc, 1, "Coding"), find(a.doc, 2, "Ann")}));
    a.persistence.save(kDb);
    const std::string whole = fileBytes();
    files.files[kDb] = whole + whole.substr(0, 30); // a writer died part-way through its append

    Copy b(files, clock);
    // The load keeps only whole records. It warns with file.open.incompleteTail, and the detail is
    // the count of leftover bytes, here 30. The base stops at whole.size(), before the torn bytes.
    b.persistence.load(kDb);
    ASSERT_TRUE(b.persistence.lastWarning().has_value());
    EXPECT_EQ(b.persistence.lastWarning()->key(), "file.open.incompleteTail");
    EXPECT_EQ(b.persistence.lastWarning()->detail(), "30");
    EXPECT_EQ(b.doc.sessions().size(), 3u);
    EXPECT_EQ(b.doc.journal().baseSize(), static_cast<std::int64_t>(whole.size()));
    b.doc.rename(find(b.doc, 0, "Design"), "Layout");
    // The save moves the 30 torn bytes to a side file and appends its own records where the whole
    // records end.
    b.persistence.save(kDb);
    // The side file's name carries the offset at which the torn tail began.
    const std::string aside = kDb + ".incomplete-" + std::to_string(whole.size());
    ASSERT_TRUE(files.files.count(aside));
    EXPECT_EQ(files.files.at(aside), whole.substr(0, 30));
    ASSERT_TRUE(b.persistence.lastWarning().has_value());
    EXPECT_EQ(b.persistence.lastWarning()->key(), "merge.incompleteMovedAside");
    EXPECT_EQ(b.persistence.lastWarning()->detail(), aside);
    Copy c(files, clock);
    c.persistence.load(kDb);
    // After the repair the file loads with no warning.
    EXPECT_FALSE(c.persistence.lastWarning().has_value());
    EXPECT_EQ(dump(c.doc), dump(b.doc));
}

TEST_F(StorageTest, SaveAsAndSaveToNew) {
    Copy a(files, clock);
    a.persistence.load(kDb);
    Period* run = a.doc.newSession(at(2024, 3, 13, 9),
                                   {find(a.doc, 0, "Design"), find(a.doc, 1, "Coding"), find(a.doc, 2, "Ann")});
    a.doc.addSession(run);
    // The current (running) session is written to the active store on save.
    a.doc.setCurrentSession(run);
    a.persistence.persistJournal();
    // saveAs switches the document to the new path and removes the journal of the old one.
    a.persistence.saveAs("/data/copy.ppe");
    EXPECT_EQ(a.doc.path(), "/data/copy.ppe");
    EXPECT_FALSE(a.persistence.needsSave());
    EXPECT_FALSE(files.files.count(kDb + ".journal"));
    // The store maps each path to the gid of its running session; the old path now has none, which
    // it reports as -1.
    EXPECT_EQ(a.store.busy("/data/copy.ppe"), run->gid());
    EXPECT_EQ(a.store.busy(kDb), -1);
    Copy b(files, clock);
    b.doc.setActiveStore(&a.store); // the next start, on the same settings folder
    b.persistence.load("/data/copy.ppe");
    EXPECT_EQ(dump(b.doc), dump(a.doc));
    ASSERT_NE(b.doc.currentSession(), nullptr);
    EXPECT_EQ(b.doc.currentSession()->gid(), run->gid()); // the store remembered it

    a.doc.setTimeSpan(2, 0, 0); // today only
    // saveToNew writes a file limited to the time span and returns the bytes written. The
    // document's own path stays unchanged.
    const auto written = a.persistence.saveToNew("/data/today.ppe");
    EXPECT_EQ(written, static_cast<std::int64_t>(files.files.at("/data/today.ppe").size()));
    EXPECT_EQ(a.doc.path(), "/data/copy.ppe");
    Copy c(files, clock);
    c.persistence.load("/data/today.ppe");
    // Of the three sessions in the document, only one falls within the span.
    EXPECT_EQ(c.doc.sessions().size(), 1u);
}

TEST_F(StorageTest, LoadOfAMissingFileNamesThePath) {
    Copy a(files, clock);
    try {
        // A path absent from the in-memory files fails the open, and the path is the error's
        // detail.
        a.persistence.load("/nowhere.ppe");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.key(), "file.open.openerror.msg");
        EXPECT_EQ(e.detail(), "/nowhere.ppe");
    }
}

TEST_F(StorageTest, MergeKeepsSelectionFilterAndCurrentSessionOnRebuiltObjects) {
    Copy a(files, clock);
    Copy b(files, clock);
    a.persistence.load(kDb);
    b.persistence.load(kDb);
    CatSys* aProjects = a.doc.systems()[0];
    Category* fresh = a.doc.addChild(find(a.doc, 0, "Customer B"), "Fresh");
    // Selection, filter and current session all point at the new Category and Period objects.
    aProjects->setSelected(fresh);
    a.doc.setFilterCategory(aProjects, fresh);
    Period* run = a.doc.newSession(at(2024, 3, 13, 9), {fresh, find(a.doc, 1, "Coding"), find(a.doc, 2, "Ann")});
    a.doc.addSession(run);
    a.doc.setCurrentSession(run);
    b.doc.rename(find(b.doc, 0, "Website"), "Web");
    b.persistence.save(kDb);
    // A's save takes in B's rename and rebuilds A's unsaved objects as new instances.
    a.persistence.save(kDb); // rebuilds Fresh and the session after B's records
    Category* rebuilt = find(a.doc, 0, "Fresh");
    ASSERT_NE(rebuilt, nullptr);
    // The selection is moved onto the rebuilt object rather than left pointing at the old one.
    EXPECT_EQ(aProjects->selected(), rebuilt);
    EXPECT_EQ(aProjects->filterCategory(), rebuilt);
    // The filter flag is set on the rebuilt category itself as well as in its system.
    EXPECT_TRUE(rebuilt->isFilterCategory());
    ASSERT_NE(a.doc.currentSession(), nullptr);
    EXPECT_EQ(a.doc.currentSession()->categories()[0], rebuilt);
    // The totals are recomputed after the rebuild and include the running session, which is filed
    // on the rebuilt category.
    EXPECT_EQ(a.doc.lengthText(rebuilt), "1:00");
}

namespace {
// Adds `n` sessions in copy `c`, saving after each so each is its own append.
void appendSessions(Copy& c, int n) {
    // Each session starts one hour after the previous one, from hour 8, so none of them coincide.
    for (int i = 0; i < n; ++i) {
        c.doc.addSession(c.doc.newSession(at(2024, 3, 14, 8 + i),
                                          {find(c.doc, 0, "Design"), find(c.doc, 1, "Coding"), find(c.doc, 2, "Ann")}));
        c.persistence.save(kDb);
    }
}

// Gives the top-level record at byte `offset` a length no file can hold, as a flipped bit would.
void breakLengthAt(std::string& bytes, std::size_t offset) {
    // Overwrites the fourth byte of the record's leading 32-bit length, the field that
    // recordStarts reads with getI32.
    bytes[offset + 3] = static_cast<char>(0x7F);
}

// Reports whether any save has moved a tail aside, which is recognised by ".incomplete-" in a
// path.
bool anySideFile(const MemoryFiles& files) {
    for (const auto& [path, bytes] : files.files) {
        if (path.find(".incomplete-") != std::string::npos) {
            return true;
        }
    }
    return false;
}
} // namespace

TEST_F(StorageTest, TellsATornTailFromDamage) {
    Copy a(files, clock);
    a.persistence.load(kDb);
    const std::size_t whole = fileBytes().size();
    appendSessions(a, 2);
    const std::string full = fileBytes();
    // These are the bytes of both appends that follow the loaded file.
    const std::string firstAppend = full.substr(whole); // two session records
    struct Case {
        const char* what;
        std::string bytes;
        Tail tail;
    };
    std::string brokenLength = full;
    // Breaks the length of the first appended record, while whole records still follow it.
    breakLengthAt(brokenLength, whole);
    std::string shortLength = full;
    // Sets the first appended record's length field to the bytes 4, 0, 0, 0. That length is too
    // short for a record header, which recordStarts treats as at least 8 bytes.
    shortLength[whole] = 4;
    shortLength[whole + 1] = shortLength[whole + 2] = shortLength[whole + 3] = 0;
    // Zeros, a header fragment or a cut record after the whole records could be an interrupted
    // append (Torn). A length field that no complete record can have is Damaged.
    const Case cases[] = {
        {"whole records only", full, Tail::None},
        {"less than a header", full.substr(0, whole) + firstAppend.substr(0, 5), Tail::Torn},
        {"zeros", full.substr(0, whole) + std::string(40, '\0'), Tail::Torn},
        {"a record cut short", full.substr(0, whole) + firstAppend.substr(0, 30), Tail::Torn},
        {"a broken length before whole records", brokenLength, Tail::Damaged},
        {"a length shorter than a header", shortLength, Tail::Damaged},
    };
    for (const Case& c : cases) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
        // classifyTail judges the bytes after the prefix that completeRecordsPrefix reports as
        // whole records.
        EXPECT_EQ(classifyTail(p, c.bytes.size(), completeRecordsPrefix(p, c.bytes.size())), c.tail) << c.what;
    }
}

TEST_F(StorageTest, DamageInTheMiddleIsReadAsFarAsItGoesAndNeverCut) {
    Copy a(files, clock);
    a.persistence.load(kDb);
    const std::size_t damagedAt = fileBytes().size();
    appendSessions(a, 3);
    // Breaks the first of the three appended records, leaving two whole records after it.
    breakLengthAt(files.files[kDb], damagedAt);
    const std::string damaged = fileBytes();

    Copy b(files, clock);
    b.persistence.load(kDb);
    ASSERT_TRUE(b.persistence.lastWarning().has_value());
    EXPECT_EQ(b.persistence.lastWarning()->key(), "file.open.damaged");
    // The warning's detail, like damagedAt(), is the offset of the broken record.
    EXPECT_EQ(b.persistence.lastWarning()->detail(), std::to_string(damagedAt));
    EXPECT_EQ(b.persistence.damagedAt(), static_cast<std::int64_t>(damagedAt));
    // Only the two fixture sessions are read; the three appended ones lie at or past the damage.
    EXPECT_EQ(b.doc.sessions().size(), 2u) << "what lies before the damage";

    // This copy's change stays in its journal; the damaged file is left exactly as it is.
    b.doc.rename(find(b.doc, 0, "Design"), "Layout");
    b.workspace.changed();
    try {
        // A save would have to append past the damage, so it is refused and nothing is cut or
        // moved aside.
        b.persistence.save(kDb);
        ADD_FAILURE() << "a damaged file must not be saved into";
    } catch (const Error& e) {
        EXPECT_EQ(e.key(), "file.save.damaged");
    }
    EXPECT_EQ(fileBytes(), damaged);
    EXPECT_FALSE(anySideFile(files));
    EXPECT_TRUE(files.files.count(kDb + ".journal"));

    // Save As writes what was read, with the change, to a file that loads.
    b.persistence.saveAs("/data/rescued.ppe");
    Copy c(files, clock);
    c.persistence.load("/data/rescued.ppe");
    EXPECT_FALSE(c.persistence.lastWarning().has_value());
    EXPECT_NE(find(c.doc, 0, "Layout"), nullptr);
    // The rescued file has the two sessions read before the damage.
    EXPECT_EQ(c.doc.sessions().size(), 2u);
}

TEST_F(StorageTest, ARecordThatFramesButDoesNotReadIsDamageToo) {
    Copy a(files, clock);
    a.persistence.load(kDb);
    const std::size_t damagedAt = fileBytes().size();
    const std::int32_t designGid = find(a.doc, 0, "Design")->gid();
    appendSessions(a, 3);
    // A session of the first append now names a category no file holds, as a flipped bit in a gid would.
    std::string& bytes = files.files[kDb];
    // The gid's raw in-memory bytes; the first match after damagedAt lies in the first appended
    // session.
    const std::string gidBytes(reinterpret_cast<const char*>(&designGid), 4);
    const std::size_t at = bytes.find(gidBytes, damagedAt);
    ASSERT_NE(at, std::string::npos);
    // The length still frames the record correctly, but the gid no longer names any category, so
    // the record fails when it is read.
    bytes[at + 3] = static_cast<char>(0x3F);
    const std::string damaged = fileBytes();

    Copy b(files, clock);
    b.persistence.load(kDb);
    ASSERT_TRUE(b.persistence.lastWarning().has_value());
    EXPECT_EQ(b.persistence.lastWarning()->key(), "file.open.damaged");
    EXPECT_EQ(b.persistence.damagedAt(), static_cast<std::int64_t>(damagedAt));
    EXPECT_EQ(b.doc.sessions().size(), 2u) << "what lies before the damage";
    b.doc.rename(find(b.doc, 0, "Design"), "Layout");
    b.workspace.changed();
    // The damage is found by reading, not by framing, yet the save is refused just the same.
    EXPECT_THROW(b.persistence.save(kDb), Error);
    EXPECT_EQ(fileBytes(), damaged);
    b.persistence.saveAs("/data/rescued.ppe");
    Copy c(files, clock);
    c.persistence.load("/data/rescued.ppe");
    EXPECT_FALSE(c.persistence.lastWarning().has_value());
    EXPECT_NE(find(c.doc, 0, "Layout"), nullptr);
}

TEST_F(StorageTest, ACopyThatReadTheFileBeforeItWasDamagedDoesNotCutIt) {
    Copy a(files, clock);
    a.persistence.load(kDb);
    Copy b(files, clock);
    b.persistence.load(kDb);
    // A's base lies here, before all of B's appends.
    const std::size_t damagedAt = fileBytes().size();
    appendSessions(b, 3);
    breakLengthAt(files.files[kDb], damagedAt);
    const std::string damaged = fileBytes();

    a.doc.rename(find(a.doc, 0, "Design"), "Layout");
    try {
        // A's save reads B's records from its base, meets the damage and stops before appending
        // anything.
        a.persistence.save(kDb);
        ADD_FAILURE() << "damage after the base must stop the save";
    } catch (const Error& e) {
        EXPECT_EQ(e.key(), "file.save.damaged");
    }
    EXPECT_EQ(fileBytes(), damaged);
    EXPECT_FALSE(anySideFile(files));
    // Even a copy that never loaded the damaged bytes records where the damage lies.
    EXPECT_EQ(a.persistence.damagedAt(), static_cast<std::int64_t>(damagedAt));
    EXPECT_TRUE(a.persistence.needsSave());
}

TEST_F(StorageTest, OnlyAnotherCopysLockIsWorthWaitingFor) {
    Copy a(files, clock);
    a.persistence.load(kDb);
    a.doc.rename(find(a.doc, 0, "Design"), "Layout");
    files.locked.insert(kDb);
    try {
        a.persistence.save(kDb);
        ADD_FAILURE() << "a locked file cannot be saved to";
    } catch (const Error& e) {
        EXPECT_EQ(e.key(), "merge.error.open") << "a lock conflict: the caller waits and tries again";
    }
    files.locked.clear();
    // A read-only file is reported at once with the system's reason, unlike a lock, which can be
    // waited out.
    files.readOnly = true;
    try {
        a.persistence.save(kDb);
        ADD_FAILURE() << "a read-only file cannot be saved to";
    } catch (const Error& e) {
        EXPECT_EQ(e.key(), "file.write.error.msg") << "no use waiting: said at once";
        EXPECT_EQ(e.suffix(), "\nRead-only file system");
    }
    EXPECT_TRUE(a.persistence.needsSave());
}

TEST_F(StorageTest, ABaseLeftInsideOtherCopiesRecordsRereadsTheFileInsteadOfCuttingThem) {
    const std::string saved = fileBytes();
    // Copy a reads the file while another copy's append is on it, an append later rolled back.
    Copy gone(files, clock);
    gone.persistence.load(kDb);
    appendSessions(gone, 1);
    Copy a(files, clock);
    a.persistence.load(kDb);
    // A's base includes gone's appended record.
    ASSERT_GT(a.doc.journal().baseSize(), static_cast<std::int32_t>(saved.size()));
    // The file goes back to the bytes it had before gone's append.
    files.files[kDb] = saved; // the rollback
    // Others append more than the rolled-back bytes, so a's base now lies inside their records.
    Copy c(files, clock);
    c.persistence.load(kDb);
    // c's three appends make the file longer than a's base, so that offset falls inside c's
    // records.
    appendSessions(c, 3);
    ASSERT_GT(fileBytes().size(), static_cast<std::size_t>(a.doc.journal().baseSize()));

    a.doc.rename(find(a.doc, 0, "Design"), "Layout");
    a.doc.setFilterCategory(a.doc.systems()[0], find(a.doc, 0, "Layout"));
    // The save finds that its base is not a point where c's records begin. It rereads the whole
    // file instead of treating the bytes past the base as a torn tail.
    a.persistence.save(kDb);
    EXPECT_FALSE(anySideFile(files)) << "nothing was taken for a torn tail";
    // What the views hold survives the reread, and the totals follow the filter found again.
    EXPECT_EQ(a.doc.systems()[0]->filterCategory(), find(a.doc, 0, "Layout"));
    // Length of the root of system 1 as the views show it right after the reread.
    const std::string shown = a.doc.lengthText(a.doc.systems()[1]->root());
    a.doc.fullCalc();
    // A full recalculation gives the same text, so the totals were already rebuilt with the filter
    // found again.
    EXPECT_EQ(a.doc.lengthText(a.doc.systems()[1]->root()), shown);
    EXPECT_FALSE(a.persistence.needsSave());
    Copy check(files, clock);
    check.persistence.load(kDb);
    EXPECT_FALSE(check.persistence.lastWarning().has_value());
    // Counts 2 fixture sessions plus c's 3; gone's rolled-back session is not there.
    EXPECT_EQ(check.doc.sessions().size(), 2u + 3u) << "every session the other copy saved";
    EXPECT_NE(find(check.doc, 0, "Layout"), nullptr) << "and this copy's change";
    EXPECT_EQ(dump(check.doc), dump(a.doc));
}

TEST_F(StorageTest, ASideFileKeepsAtMostTheFirstSixteenMegabytesOfAZeroTail) {
    Copy a(files, clock);
    a.persistence.load(kDb);
    const std::string whole = fileBytes();
    // Adds 20 MiB of zero bytes after the whole records.
    files.files[kDb] = whole + std::string(20 << 20, '\0'); // preallocated, or a sparse file's nothing
    a.doc.rename(find(a.doc, 0, "Design"), "Layout");
    a.persistence.save(kDb);
    const std::string aside = kDb + ".incomplete-" + std::to_string(whole.size());
    ASSERT_TRUE(files.files.count(aside));
    // Only the first 16 << 20 = 16,777,216 bytes of the 20 MiB are kept in the side file.
    EXPECT_EQ(files.files.at(aside).size(), std::size_t(16 << 20));
    // The whole records stay in place; the zeros after them give way to this save's append.
    EXPECT_EQ(fileBytes().substr(0, whole.size()), whole);
    Copy b(files, clock);
    b.persistence.load(kDb);
    EXPECT_FALSE(b.persistence.lastWarning().has_value());
    EXPECT_NE(find(b.doc, 0, "Layout"), nullptr);
}

TEST_F(StorageTest, ALongTailThatIsNotZerosIsDamageAndStaysInTheFile) {
    Copy a(files, clock);
    a.persistence.load(kDb);
    std::string tail(20 << 20, '\0');
    // Puts one nonzero byte at 18 MiB, beyond the 16 MiB a side file keeps.
    tail[18 << 20] = 1;
    files.files[kDb] += tail;
    const std::string before = fileBytes();
    a.doc.rename(find(a.doc, 0, "Design"), "Layout");
    // Moving the tail aside would lose that byte, so the save is refused and the file is left
    // unchanged.
    EXPECT_THROW(a.persistence.save(kDb), Error);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_FALSE(anySideFile(files));
}

TEST_F(StorageTest, CompletingAnItemTheOtherCopyDeletedSavesWithoutIt) {
    Copy a(files, clock);
    Copy b(files, clock);
    a.persistence.load(kDb);
    b.persistence.load(kDb);
    // The fixture holds exactly one item.
    ASSERT_EQ(a.doc.items().size(), 1u);
    a.doc.deleteItem(a.doc.items().front());
    a.persistence.save(kDb);
    Plan* item = b.doc.items().front();
    b.doc.setCompleted(item, 1);
    b.doc.setPriority(item, 2);
    // B's save reads A's deletion, and B's changes to the item have nothing left to apply to.
    b.persistence.save(kDb);
    // The changes to the deleted item are left out, and the user is told; the rest of the database is as the
    // other copy saved it.
    ASSERT_TRUE(b.persistence.lastWarning().has_value());
    EXPECT_EQ(b.persistence.lastWarning()->key(), "merge.changesDropped");
    EXPECT_TRUE(b.doc.items().empty());
    // The dropped changes do not count as unsaved.
    EXPECT_FALSE(b.persistence.needsSave());
    Copy c(files, clock);
    c.persistence.load(kDb);
    EXPECT_TRUE(c.doc.items().empty());
    EXPECT_EQ(dump(c.doc), dump(b.doc));
}
