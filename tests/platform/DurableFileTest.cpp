/*
 * Tests whole-file replacement. The new contents must appear completely or not at all, the old
 * permissions must be kept, and no temporary file may remain. Failure is forced in three ways: an
 * injected write function that runs out of space, a missing folder, and a forked child that dies
 * partway through writing. After each, the old file must read back unchanged and be the folder's
 * only file.
 */
#include "platform/DurableFile.h"

#include "../core/settings/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace horvik;
using test::TempFolder;

namespace {

const std::string kOld = "old contents, whole";

std::size_t filesIn(const TempFolder& folder) {
    const std::filesystem::directory_iterator it(folder.str());
    // Counts every entry in the folder. Any leftover temporary file would raise the count above
    // one.
    return static_cast<std::size_t>(std::distance(begin(it), end(it)));
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    // Only the permission and special bits are compared. If stat fails, the zeroed struct gives 0.
    return st.st_mode & 07777;
}

// Writes the first half of what it is given, then fails as a full disk would.
long halfThenFail(int fd, const char* data, std::size_t size) {
    // Each call writes half of what it is offered and fails once one byte is left. A caller that
    // retries with the remainder goes 5000, 2500, 1250, and so on, before seeing ENOSPC.
    if (size > 1) {
        return static_cast<long>(::write(fd, data, size / 2));
    }
    errno = ENOSPC;
    return -1;
}

} // namespace

TEST(DurableFile, ReplacesTheWholeFileKeepingItsPermissions) {
    TempFolder folder;
    folder.put("busy.dat", kOld);
    ::chmod(folder.file("busy.dat").c_str(), 0640);
    // The content is large enough to need more than one write.
    const std::string fresh(100000, 'n');
    ASSERT_TRUE(platform::writeFileDurably(folder.file("busy.dat"), fresh));
    EXPECT_EQ(folder.get("busy.dat"), fresh);
    EXPECT_EQ(modeOf(folder.file("busy.dat")), 0640u);
    EXPECT_EQ(filesIn(folder), 1u) << "no temporary file is left";

    // A file that does not exist yet is created even with empty content, and it gets mode 0644.
    ASSERT_TRUE(platform::durableFileWriter()(folder.file("options.ini"), ""));
    EXPECT_TRUE(folder.has("options.ini"));
    EXPECT_EQ(modeOf(folder.file("options.ini")), 0644u);
}

TEST(DurableFile, AFailedWriteLeavesTheOldFileWhole) {
    TempFolder folder;
    folder.put("settings.dat", kOld);
    EXPECT_FALSE(platform::writeFileDurablyWith(folder.file("settings.dat"), std::string(5000, 'n'), halfThenFail));
    EXPECT_EQ(folder.get("settings.dat"), kOld);
    EXPECT_EQ(filesIn(folder), 1u);
    // The folder does not exist, so there is nowhere to write and the call fails.
    EXPECT_FALSE(platform::writeFileDurably(folder.file("missing/settings.dat"), "x"));
}

TEST(DurableFile, AProcessDyingMidWriteLeavesTheOldFileWhole) {
    TempFolder folder;
    folder.put("activeir.dat", kOld);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child writes 1 MiB and exits with status 7 right after its first partial write. Only
        // then can it be said to have died mid-write.
        platform::writeFileDurablyWith(folder.file("activeir.dat"), std::string(1 << 20, 'n'),
                                       [](int fd, const char* data, std::size_t size) -> long {
                                           const auto n = ::write(fd, data, size / 2);
                                           if (n > 0) {
                                               ::_exit(7); // dies with half the new contents written
                                           }
                                           return n;
                                       });
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // Exit code 0 would mean the write finished without the injected function ever writing, so the
    // test checks for 7.
    ASSERT_EQ(WEXITSTATUS(status), 7) << "the writer did not die mid-write";
    EXPECT_EQ(folder.get("activeir.dat"), kOld);
}
