/*
 * Tests the per-folder store that keeps, for each database path, a busy value, a journal file name
 * and a heartbeat, and saves them in busy.dat, activeir.dat and alive.dat. Each store gets a
 * FakeLock and a writer lambda that counts every write and can be made to fail; otherwise the
 * writer puts the bytes into the temp folder. A store becomes available only when open() takes the
 * folder's lock. Without the lock, a store writes nothing. The tests cover reading line-pair
 * files, saving in byte order, giving out names activer0.dat to activer99.dat, refusing foreign
 * names, renaming, failed writes and heartbeats.
 */
#include "core/settings/ActiveKMem.h"
#include "core/time/DateTime.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <set>

using namespace horvik::core;
using horvik::test::TempFolder;

namespace {

// Stands in for the platform's lock: one holder per path within the test process.
class FakeLock final : public FolderLock {
public:
    // Releasing on destruction lets a later store in the same process lock the same path.
    ~FakeLock() override { unlock(); }
    // A repeated tryLock on one instance first gives up its old path, so that path does not stay
    // in the shared set.
    bool tryLock(const std::string& path) override {
        unlock();
        // The set's insert gives false in .second when another instance already holds the path;
        // this is how a second store on one folder is refused.
        if (!held().insert(path).second) {
            return false;
        }
        m_path = path;
        // Only successful locks are recorded, so a test can check which lock file name the store
        // asked for.
        lastPath() = path;
        return true;
    }
    void unlock() override {
        if (!m_path.empty()) {
            held().erase(m_path);
            m_path.clear();
        }
    }
    bool locked() const override { return !m_path.empty(); }

    // A function-local static, shared by every instance and kept for the whole test process.
    static std::string& lastPath() {
        static std::string path;
        return path;
    }

private:
    // The one set shared by all FakeLock instances is what makes a path exclusive across stores.
    static std::set<std::string>& held() {
        static std::set<std::string> paths;
        return paths;
    }
    std::string m_path;
};

class ActiveKMemTest : public ::testing::Test {
protected:
    // Each call builds a new store with its own FakeLock, so two calls on one fixture compete for
    // the same folder lock.
    std::unique_ptr<ActiveKMem> openStore() {
        auto store = std::make_unique<ActiveKMem>(std::make_unique<FakeLock>(),
                                                  [this](const std::string& path, std::string_view bytes) {
                                                      // Failing attempts are counted too, so a test that
                                                      // expects zero writes also catches writes that were
                                                      // tried and refused.
                                                      ++m_writes;
                                                      if (m_failWrites) {
                                                          return false;
                                                      }
                                                      // The store passes an absolute path, so stripping
                                                      // the folder prefix gives the name inside the temp
                                                      // folder. For example, folder "/tmp/x/" and path
                                                      // "/tmp/x/busy.dat" give "busy.dat".
                                                      m_folder.put(path.substr(m_folder.str().size()), bytes);
                                                      return true;
                                                  });
        store->open(m_folder.str());
        return store;
    }
    // For example, journal(3) is the folder followed by "activer3.dat".
    std::string journal(int n) const { return m_folder.file("activer" + std::to_string(n) + ".dat"); }

    TempFolder m_folder;
    int m_writes = 0;
    bool m_failWrites = false;
};

// These header lines come first in their files, and the entries follow them.
const std::string kIndexHeader = "Horvik active index file - backups\n";
const std::string kBusyHeader = "Horvik busy file - active sessions\n";

} // namespace

TEST_F(ActiveKMemTest, OnlyTheFirstStoreOnAFolderIsAvailable) {
    auto first = openStore();
    ASSERT_TRUE(first->available());
    // The lock file lies inside the folder, and its name is derived from the folder's path.
    EXPECT_EQ(FakeLock::lastPath(), m_folder.str() + activeStoreLockName(m_folder.str()));

    auto second = openStore();
    EXPECT_FALSE(second->available());
    // An unavailable store hands out no journal, shown by an empty path.
    EXPECT_EQ(second->journalFile("/d/a.ppe"), "");
    second->setBusy("/d/a.ppe", 4);
    second->saveBusy();
    EXPECT_FALSE(m_folder.has("busy.dat")) << "a store without the lock writes nothing";
    EXPECT_EQ(m_writes, 0);

    // close() releases the lock, so the refused store can call open() again on the same instance
    // and succeed.
    first->close();
    EXPECT_FALSE(first->available());
    second->open(m_folder.str());
    EXPECT_TRUE(second->available());
}

TEST(ActiveKMemLockName, ReplacesSlashesAndStaysAFileName) {
    // A fixed prefix comes first, then the path with each slash turned into a dot, so "/.local"
    // becomes "..local".
    EXPECT_EQ(activeStoreLockName("/home/u/.local/share/Horvik/"), "Horvik..home.u..local.share.Horvik.");
    const std::string longName = activeStoreLockName("/" + std::string(300, 'a') + "/");
    // A 302-byte path is capped at 250 bytes.
    EXPECT_EQ(longName.size(), 250u);
    // 249 bytes, then two-byte characters: the 250th byte is the first half of one, which is left out.
    const std::string cut = activeStoreLockName("/" + std::string(241, 'b') + "\xC3\xA9\xC3\xA9/");
    // The prefix and the first slash take 8 bytes, and 241 b's bring the name to 249 bytes. The
    // first é would need bytes 250 and 251, so it is dropped whole.
    EXPECT_EQ(cut, "Horvik.." + std::string(241, 'b'));
}

TEST_F(ActiveKMemTest, ReadsPairsAndIgnoresAnOddTrailingLine) {
    // Lines alternate path and number, and CRLF endings are accepted. The last path has no number
    // line, so it is dropped.
    m_folder.put("busy.dat", kBusyHeader + "/d/a.ppe\r\n12\r\n/d/b.ppe\r\ntwelve\r\n/d/caf\xE9.ppe\r\n5\r\n/d/odd.ppe");
    // The index pairs paths with journal names in the same way, and its unpaired last path is
    // dropped.
    m_folder.put("activeir.dat", kIndexHeader + "/d/a.ppe\nactiver3.dat\n/d/odd.ppe\n");
    auto store = openStore();
    EXPECT_EQ(store->busy("/d/a.ppe"), 12);
    EXPECT_EQ(store->busy("/d/b.ppe"), -1) << "not a number";
    EXPECT_EQ(store->busy("/d/caf\xC3\xA9.ppe"), 5) << "legacy bytes read as Windows-1252";
    EXPECT_EQ(store->busy("/d/odd.ppe"), -1);
    // Only a.ppe and the café path remain; b.ppe is skipped because its value is not a number.
    EXPECT_EQ(store->busyMap().size(), 2u);
    EXPECT_EQ(store->journalMap(), (std::map<std::string, std::string>{{"/d/a.ppe", "activer3.dat"}}));
    EXPECT_EQ(store->journalFile("/d/a.ppe"), journal(3));
}

TEST_F(ActiveKMemTest, SavesTheBusyMapInByteOrderAndTracksWhetherItIsSaved) {
    auto store = openStore();
    EXPECT_TRUE(store->busySaved());
    // The saved order is by bytes: "/B" (0x42) comes before "/a" (0x61), then "/z", then
    // "/\xC3...", because 0xC3 is above 'z'.
    store->setBusy("/z.ppe", 1);
    store->setBusy("/B.ppe", 2);
    store->setBusy("/\xC3\xA9.ppe", 3);
    store->setBusy("/a.ppe", 4);
    store->setBusy("/gone.ppe", 5);
    // Setting -1 removes the entry, so gone.ppe is never written.
    store->setBusy("/gone.ppe", -1);
    EXPECT_FALSE(store->busySaved());
    store->saveBusy();
    EXPECT_TRUE(store->busySaved());
    EXPECT_EQ(m_folder.get("busy.dat"), kBusyHeader + "/B.ppe\n2\n/a.ppe\n4\n/z.ppe\n1\n/\xC3\xA9.ppe\n3\n");

    // An equal value, or removing an absent entry, leaves busySaved true.
    store->setBusy("/a.ppe", 4);
    store->setBusy("/nothing.ppe", -1);
    EXPECT_TRUE(store->busySaved()) << "setting what is already there is no change";

    // When the write fails, busySaved stays false and the change is still marked as unsaved.
    m_failWrites = true;
    store->setBusy("/a.ppe", 9);
    store->saveBusy();
    EXPECT_FALSE(store->busySaved());
}

TEST_F(ActiveKMemTest, AllocatesTheFirstJournalNameNeitherMappedNorOnDisk) {
    // activer0.dat is on disk but not in the index, and activer1.dat is mapped, so the first free
    // name is activer2.dat.
    m_folder.put("activer0.dat", "left by a run whose index entry was lost");
    m_folder.put("activeir.dat", kIndexHeader + "/d/other.ppe\nactiver1.dat\n");
    {
        auto store = openStore();
        EXPECT_EQ(store->journalFile("/d/new.ppe"), journal(2));
        // Giving out a new name saves the index at once, with entries in path order: "/d/new"
        // before "/d/other".
        EXPECT_EQ(m_folder.get("activeir.dat"),
                  kIndexHeader + "/d/new.ppe\nactiver2.dat\n/d/other.ppe\nactiver1.dat\n");
        EXPECT_TRUE(store->journalSaved());
        const int writes = m_writes;
        EXPECT_EQ(store->journalFile("/d/new.ppe"), journal(2));
        EXPECT_EQ(m_writes, writes) << "a mapped journal is not saved again";
        // A file that nothing maps is left alone, not deleted and not reused.
        EXPECT_EQ(m_folder.get("activer0.dat"), "left by a run whose index entry was lost");
    }
    // The first store was destroyed at the end of the block, which freed the lock. This store then
    // reads the saved index.
    EXPECT_EQ(openStore()->journalFile("/d/new.ppe"), journal(2)) << "the next run finds the same journal";
}

TEST_F(ActiveKMemTest, KeepsAnIncompleteTailInTheSettingsFolderNamedAfterTheDatabase) {
    // The store keeps the side file in its settings folder under the database's file name. The
    // store without sessions puts it next to the database.
    EXPECT_EQ(openStore()->sideFile("/read-only/team.ppe", 4096), m_folder.file("team.ppe.incomplete-4096"));
    NoActiveSessionStore none;
    EXPECT_EQ(none.sideFile("/d/team.ppe", 12), "/d/team.ppe.incomplete-12");
}

TEST_F(ActiveKMemTest, GivesNoJournalWhenAllHundredNamesAreTaken) {
    // With all 100 names on disk, no name is free, and nothing is mapped.
    for (int n = 0; n < 100; ++n) {
        m_folder.put("activer" + std::to_string(n) + ".dat", "");
    }
    auto store = openStore();
    EXPECT_EQ(store->journalFile("/d/a.ppe"), "");
    EXPECT_TRUE(store->journalMap().empty());
    // The disk is checked again on each call, so removing one file frees that number.
    std::filesystem::remove(journal(57));
    EXPECT_EQ(store->journalFile("/d/a.ppe"), journal(57));
}

TEST_F(ActiveKMemTest, DropJournalDeletesTheFileAndForgetsIt) {
    auto store = openStore();
    const std::string path = store->journalFile("/d/a.ppe");
    ASSERT_EQ(path, journal(0));
    // The file is created so that dropJournal has something to delete.
    m_folder.put("activer0.dat", "journal");
    store->journalFile("/d/b.ppe");

    // Dropping deletes the file, forgets the entry and rewrites the index, which then holds only
    // b.ppe.
    store->dropJournal("/d/a.ppe");
    EXPECT_FALSE(m_folder.has("activer0.dat"));
    EXPECT_EQ(m_folder.get("activeir.dat"), kIndexHeader + "/d/b.ppe\nactiver1.dat\n");
    const int writes = m_writes;
    store->dropJournal("/d/a.ppe");
    EXPECT_EQ(m_writes, writes) << "dropping what is not there writes nothing";
    // The freed number 0 is given out again.
    EXPECT_EQ(store->journalFile("/d/c.ppe"), journal(0));
}

// An entry is accepted only as activer<n>.dat with n from 0 to 99: no leading zero, sign, other
// case, path part or spaces. Any other name is dropped at load, so dropJournal cannot delete a
// file it does not own.
TEST_F(ActiveKMemTest, IgnoresJournalNamesThatAreNotItsOwn) {
    TempFolder outside;
    outside.put("precious.dat", "must survive");
    // A relative name that climbs out of the settings folder into the other temp folder.
    const std::string relative =
        "../" + std::filesystem::path(outside.str()).parent_path().filename().string() + "/precious.dat";
    const std::string badNames[] = {
        relative,         outside.file("precious.dat"),
        "activer100.dat", "activer01.dat",
        "activer-1.dat",  "activer+1.dat",
        "Activer1.dat",   "activer1.dat/../../x",
        "activer1.datx",  "activer.dat",
        " activer1.dat",  "activer1.dat ",
    };
    for (const std::string& name : badNames) {
        SCOPED_TRACE(name);
        // Each pass rewrites the index and opens a fresh store. The previous store goes out of
        // scope at the end of the pass and frees the lock.
        m_folder.put("activeir.dat", kIndexHeader + "/d/a.ppe\n" + name + "\n");
        auto store = openStore();
        EXPECT_TRUE(store->journalMap().empty());
        store->dropJournal("/d/a.ppe");
        EXPECT_EQ(outside.get("precious.dat"), "must survive");
        // Because the bad entry was dropped, a.ppe gets the first free name. The second
        // dropJournal forgets it again.
        EXPECT_EQ(store->journalFile("/d/a.ppe"), journal(0));
        store->dropJournal("/d/a.ppe");
    }
    for (int n : {0, 9, 99}) {
        EXPECT_TRUE(isJournalFileName("activer" + std::to_string(n) + ".dat")) << n;
    }
}

TEST_F(ActiveKMemTest, AJournalNameClaimedTwiceKeepsItsFirstOwner) {
    // Two paths claim activer4.dat. The first in file order keeps it, and b.ppe gets the free name
    // activer0.dat instead.
    m_folder.put("activeir.dat", kIndexHeader + "/d/a.ppe\nactiver4.dat\n/d/b.ppe\nactiver4.dat\n");
    auto store = openStore();
    EXPECT_EQ(store->journalMap(), (std::map<std::string, std::string>{{"/d/a.ppe", "activer4.dat"}}));
    EXPECT_EQ(store->journalFile("/d/b.ppe"), journal(0));
}

TEST_F(ActiveKMemTest, RenameMovesTheEntriesOfADatabase) {
    auto store = openStore();
    // rename moves both the busy value and the journal entry. The busy map becomes unsaved, while
    // the index is rewritten at once.
    store->setBusy("E:/work/a.ppe", 5);
    const std::string journalPath = store->journalFile("E:/work/a.ppe");
    store->saveBusy();
    store->rename("E:/work/a.ppe", "F:/work/a.ppe");
    EXPECT_EQ(store->busy("E:/work/a.ppe"), -1);
    EXPECT_EQ(store->busy("F:/work/a.ppe"), 5);
    EXPECT_FALSE(store->busySaved());
    EXPECT_EQ(store->journalFile("F:/work/a.ppe"), journalPath);
    EXPECT_EQ(m_folder.get("activeir.dat"), kIndexHeader + "F:/work/a.ppe\nactiver0.dat\n");
}

TEST_F(ActiveKMemTest, AFailedIndexWriteIsOnlyRemembered) {
    auto store = openStore();
    // The name is still given out and mapped when the index write fails. journalSaved stays false
    // until saveIndex succeeds.
    m_failWrites = true;
    EXPECT_EQ(store->journalFile("/d/a.ppe"), journal(0));
    EXPECT_FALSE(store->journalSaved());
    m_failWrites = false;
    store->saveIndex();
    EXPECT_TRUE(store->journalSaved());
}

TEST_F(ActiveKMemTest, APathWithALineBreakIsKeptOutOfTheFiles) {
    auto store = openStore();
    // The path is kept in memory but left out of busy.dat, because a line break would break the
    // path/value line pairs.
    store->setBusy("/d/a\nb.ppe", 3);
    store->setBusy("/d/c.ppe", 4);
    store->saveBusy();
    EXPECT_EQ(store->busy("/d/a\nb.ppe"), 3);
    EXPECT_EQ(m_folder.get("busy.dat"), kBusyHeader + "/d/c.ppe\n4\n");
}

TEST_F(ActiveKMemTest, HeartbeatsLiveInTheirOwnFileAndSurviveTheRun) {
    const double noon = encodeDateTime({2024, 3, 13, 12, 3, 7, 0});
    {
        auto store = openStore();
        store->setBusy("/d/a.ppe", 12);
        store->saveBusy();
        // alive.dat holds a path line, then "gid date time". A gid of -1 removes b.ppe, so only
        // a.ppe is in the file after the store is gone.
        store->beat("/d/a.ppe", 12, noon);
        store->beat("/d/b.ppe", 7, noon);
        store->beat("/d/b.ppe", -1, noon);
    }
    EXPECT_EQ(m_folder.get("alive.dat"),
              "Horvik heartbeat file - last sign of life\n/d/a.ppe\n12 2024-03-13 12:03:07\n");
    EXPECT_EQ(m_folder.get("busy.dat"), kBusyHeader + "/d/a.ppe\n12\n"); // readers of busy.dat see what they always did

    // Another run finds it; damaged values are left out, with or without the folder's lock.
    m_folder.put("alive.dat", m_folder.get("alive.dat") + "/d/c.ppe\n12\n/d/d.ppe\nx 2024-03-13 12:00:00\n/d/e.ppe\n"
                                                          "3 2024-13-40 12:00:00\n");
    auto store = openStore();
    ASSERT_TRUE(store->lastBeat("/d/a.ppe"));
    EXPECT_EQ(store->lastBeat("/d/a.ppe")->gid, 12);
    // The time is kept only to whole seconds, so it is compared by second.
    EXPECT_TRUE(sameSecond(store->lastBeat("/d/a.ppe")->at, noon));
    EXPECT_FALSE(store->lastBeat("/d/b.ppe"));
    // The static reader needs neither a store nor the lock.
    const auto read = ActiveKMem::readHeartbeats(m_folder.str());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.begin()->first, "/d/a.ppe");

    // A copy without the store records nothing.
    auto second = openStore();
    ASSERT_FALSE(second->available());
    const int writes = m_writes;
    // Without the lock, beat writes nothing.
    second->beat("/d/a.ppe", 12, noon + 1);
    EXPECT_EQ(m_writes, writes);
}
