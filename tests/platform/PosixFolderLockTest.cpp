/*
 * Tests PosixFolderLock as an exclusive lock on a file path, both between two objects in one
 * process and against forked children that end normally or are killed. ActiveKMem is built on this
 * lock and a durable writer. A second store on the same folder must read nothing while another
 * process holds the lock, and must see that process's data after reopening once it ends.
 */
#include "platform/PosixFolderLock.h"

#include "core/settings/ActiveKMem.h"
#include "platform/DurableFile.h"

#include "../core/settings/TempFolder.h"
#include "ChildProcess.h"

#include <gtest/gtest.h>

using namespace horvik;
using platform::PosixFolderLock;
using test::ChildProcess;
using test::TempFolder;

namespace {

enum class Ending { Normal, Crash };

std::unique_ptr<core::ActiveKMem> openStore(const std::string& folder) {
    // Each store gets its own lock object. Whether the store is available therefore depends only
    // on who holds the folder's lock.
    auto store = std::make_unique<core::ActiveKMem>(std::make_unique<PosixFolderLock>(), platform::durableFileWriter());
    store->open(folder);
    return store;
}

} // namespace

TEST(PosixFolderLock, TwoLocksInOneProcessExcludeEachOther) {
    TempFolder folder;
    const std::string path = folder.file("lock");
    PosixFolderLock first;
    PosixFolderLock second;
    ASSERT_TRUE(first.tryLock(path));
    EXPECT_TRUE(first.locked());
    // The second object fails even inside the same process, and it does not count as locked
    // afterwards.
    EXPECT_FALSE(second.tryLock(path));
    EXPECT_FALSE(second.locked());
    first.unlock();
    EXPECT_TRUE(second.tryLock(path));
    // Unlocking releases the lock but leaves the file for the next holder to use.
    EXPECT_TRUE(folder.has("lock")) << "the lock file stays for the next holder";
}

TEST(PosixFolderLock, CannotLockInAMissingFolder) {
    TempFolder folder;
    PosixFolderLock lock;
    EXPECT_FALSE(lock.tryLock(folder.file("missing/lock")));
    EXPECT_FALSE(lock.locked());
}

TEST(PosixFolderLock, AnotherProcessKeepsTheLockUntilItEndsHoweverItEnds) {
    for (const Ending ending : {Ending::Normal, Ending::Crash}) {
        SCOPED_TRACE(ending == Ending::Normal ? "normal end" : "crash");
        TempFolder folder;
        const std::string path = folder.file("lock");
        // The lock is allocated and never freed, so it is held until the child process itself
        // ends.
        ChildProcess child([&] { return (new PosixFolderLock)->tryLock(path); });
        ASSERT_TRUE(child.took());

        PosixFolderLock mine;
        EXPECT_FALSE(mine.tryLock(path));
        if (ending == Ending::Normal) {
            EXPECT_EQ(child.end(), 0);
        } else {
            child.kill();
        }
        // Whether the child exits or is killed, the lock is released with the process and can be
        // taken.
        EXPECT_TRUE(mine.tryLock(path));
    }
}

TEST(ActiveStoreAcrossProcesses, TheSecondStoreOnAFolderBecomesAvailableWhenTheFirstProcessEnds) {
    for (const Ending ending : {Ending::Normal, Ending::Crash}) {
        SCOPED_TRACE(ending == Ending::Normal ? "normal end" : "crash");
        TempFolder folder;
        ChildProcess child([&] {
            // Releasing the pointer keeps the store, and with it the lock, alive until the child
            // ends.
            auto* store = openStore(folder.str()).release(); // held until the child ends
            store->setBusy("/d/a.ppe", 7);
            store->saveBusy();
            return store->available() && !store->journalFile("/d/a.ppe").empty();
        });
        ASSERT_TRUE(child.took());

        auto second = openStore(folder.str());
        EXPECT_FALSE(second->available());
        // A store that could not lock reads no busy value (-1) and no journal path.
        EXPECT_EQ(second->busy("/d/a.ppe"), -1) << "without the lock the store reads nothing";
        EXPECT_EQ(second->journalFile("/d/a.ppe"), "");

        if (ending == Ending::Normal) {
            EXPECT_EQ(child.end(), 0);
        } else {
            child.kill();
        }
        // Calling open again retries the lock, which is free now that the child has gone.
        second->open(folder.str());
        ASSERT_TRUE(second->available());
        EXPECT_EQ(second->busy("/d/a.ppe"), 7);
        // The busy value 7 and the journal path written by the child are read back from the
        // folder.
        EXPECT_EQ(second->journalFile("/d/a.ppe"), folder.file("activer0.dat"));
    }
}
