#include "platform/DurableFile.h"

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace horvik::platform {

namespace {

constexpr mode_t kNewFileMode = 0644;

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, std::string_view bytes, const WriteChunk& writeChunk) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const long n = writeChunk(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = ENOSPC; // a write that makes no progress is a full device
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself survive a power loss. Some file systems cannot sync a folder (EINVAL); the new file
// is in place either way, so that is not a failure of the write.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool writeFileDurably(const std::string& path, std::string_view bytes) {
    return writeFileDurablyWith(path, bytes, [](int fd, const char* data, std::size_t size) {
        return static_cast<long>(::write(fd, data, size));
    });
}

bool writeFileDurablyWith(const std::string& path, std::string_view bytes, const WriteChunk& writeChunk) {
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // Keep the permissions of the file being replaced; mkostemp alone would make it private to the owner.
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : kNewFileMode;
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes, writeChunk) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        errno = error; // the caller reports why the write failed, not why the clean-up did
        return false;
    }
    syncFolder(folderOf(path));
    return true;
}

core::WholeFileWriter durableFileWriter() {
    return [](const std::string& path, std::string_view bytes) { return writeFileDurably(path, bytes); };
}

} // namespace horvik::platform
