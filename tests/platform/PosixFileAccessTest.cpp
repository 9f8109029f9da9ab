#include "platform/PosixFileAccess.h"

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using horvik::platform::PosixFileAccess;
using horvik::test::ChildProcess;

namespace {
struct PosixFileAccessTest : ::testing::Test {
    std::filesystem::path dir;
    std::string db;
    PosixFileAccess files;
    PosixFileAccessTest() {
        char tmpl[] = "/tmp/horvik-files-XXXXXX";
        dir = ::mkdtemp(tmpl);
        db = (dir / "db.ppe").string();
        std::ofstream(db, std::ios::binary) << "0123456789";
    }
    ~PosixFileAccessTest() override { std::filesystem::remove_all(dir); }
};
} // namespace

TEST_F(PosixFileAccessTest, SaveLockIsExclusive) {
    auto first = files.openForSave(db);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(files.openForSave(db), nullptr); // a second saver in this process
    EXPECT_TRUE(files.lastOpenWasLocked());
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(files.openForSave(db) == nullptr ? 0 : 1); // and in another process
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    first.reset();
    EXPECT_NE(files.openForSave(db), nullptr);
}

TEST_F(PosixFileAccessTest, AReadWaitsUntilASaveHasFinishedItsAppend) {
    // Another copy holds the save lock in the middle of its append.
    ChildProcess saver([&] {
        auto* file = files.openForSave(db).release();
        return file != nullptr && file->writeAt(10, "ab", 2);
    });
    ASSERT_TRUE(saver.took());
    std::atomic<bool> done{false};
    std::int64_t seen = -1;
    std::thread reader([&] {
        auto file = files.openForRead(db);
        seen = file != nullptr ? file->size() : -2;
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(done) << "the read went ahead during the append";
    // The append is whole (and would have been cut back had it failed) before the read sees the file.
    std::ofstream(db, std::ios::binary | std::ios::app) << "cd";
    EXPECT_EQ(saver.end(), 0);
    reader.join();
    EXPECT_EQ(seen, 14);
}

TEST_F(PosixFileAccessTest, AppendsReadsAndCutsBack) {
    auto f = files.openForSave(db);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->writeAt(f->size(), "abc", 3));
    ASSERT_TRUE(f->sync());
    EXPECT_EQ(f->size(), 13);
    char buf[4] = {};
    ASSERT_TRUE(f->readAt(9, buf, 4));
    EXPECT_EQ(std::string(buf, 4), "9abc");
    EXPECT_FALSE(f->readAt(12, buf, 4)); // past the end
    ASSERT_TRUE(f->truncate(10));
    EXPECT_EQ(f->size(), 10);
}

TEST_F(PosixFileAccessTest, MissingFilesAndFoldersAreRefused) {
    EXPECT_EQ(files.openForRead((dir / "none.ppe").string()), nullptr);
    EXPECT_EQ(files.openForSave((dir / "none.ppe").string()), nullptr);
    EXPECT_EQ(files.openForRead(dir.string()), nullptr);
    // A FIFO is refused at once instead of waiting for a writer (the alarm fails the test if it waits).
    const std::string fifo = (dir / "fifo.ppe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::alarm(10);
    EXPECT_EQ(files.openForRead(fifo), nullptr);
    EXPECT_EQ(files.openForSave(fifo), nullptr);
    ::alarm(0);
    EXPECT_TRUE(files.writeWholeFile((dir / "new.ppe").string(), "xyz"));
    EXPECT_EQ(files.readWholeFile((dir / "new.ppe").string()), std::optional<std::string>("xyz"));
    EXPECT_TRUE(files.removeFile((dir / "new.ppe").string()));
    EXPECT_FALSE(files.readWholeFile((dir / "new.ppe").string()).has_value());
}
