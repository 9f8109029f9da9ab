/*
 * Opens database files on a POSIX file system for reading or for saving. Each open yields a
 * PosixDatabaseFile that owns its descriptor and does positioned reads and writes, retrying on
 * EINTR. Both opens go through openRegular, then take a whole-file fcntl lock: shared for a read,
 * exclusive for a save. A save that finds the file locked elsewhere sets m_locked, so the caller
 * can tell a busy file from a broken one. m_lastError keeps the text of the latest failure, and
 * whole-file replacement goes through writeFileDurably.
 */
#include "platform/PosixFileAccess.h"

#include "core/settings/StateFile.h"
#include "platform/DurableFile.h"

#include <cerrno>
#include <chrono>
#include <thread>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace horvik::platform {

namespace {

// Owns one descriptor and closes it on destruction. Copying is deleted so the descriptor is closed
// exactly once.
class PosixDatabaseFile : public core::DatabaseFile {
public:
    explicit PosixDatabaseFile(int fd) : m_fd(fd) {}
    ~PosixDatabaseFile() override { ::close(m_fd); }
    PosixDatabaseFile(const PosixDatabaseFile&) = delete;
    PosixDatabaseFile& operator=(const PosixDatabaseFile&) = delete;

    std::int64_t size() override {
        struct stat st {};
        return ::fstat(m_fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
    }

    // A pread of zero bytes means the file ended before n bytes arrived, so a short file fails the
    // read; reads record no error text.
    bool readAt(std::int64_t offset, void* buffer, std::size_t n) override {
        auto* p = static_cast<char*>(buffer);
        while (n > 0) {
            const ssize_t got = ::pread(m_fd, p, n, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return false;
            }
            p += got;
            n -= static_cast<std::size_t>(got);
            offset += got;
        }
        return true;
    }

    // A pwrite that moves no bytes makes no progress and is reported as a full device (ENOSPC).
    bool writeAt(std::int64_t offset, const void* data, std::size_t n) override {
        const auto* p = static_cast<const char*>(data);
        while (n > 0) {
            const ssize_t put = ::pwrite(m_fd, p, n, static_cast<off_t>(offset));
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put <= 0) {
                return failed(put < 0 ? errno : ENOSPC);
            }
            p += put;
            n -= static_cast<std::size_t>(put);
            offset += put;
        }
        return true;
    }

    bool sync() override {
        // Retried for as long as a signal interrupts it; any other error fails the sync.
        while (::fdatasync(m_fd) != 0) {
            if (errno != EINTR) {
                return failed(errno);
            }
        }
        return true;
    }

    bool truncate(std::int64_t size) override {
        return ::ftruncate(m_fd, static_cast<off_t>(size)) == 0 || failed(errno);
    }

    std::string lastError() const override { return m_error; }

private:
    // Keeps the error text for lastError and returns false, so each failure path ends in one
    // return.
    bool failed(int error) {
        m_error = std::strerror(error);
        return false;
    }

    int m_fd;
    std::string m_error;
};

constexpr auto kReadLockPatience = std::chrono::seconds(10);

// An l_len of 0 locks from offset 0 to whatever the end becomes, so later appends are covered too.
// A kernel without F_OFD_SETLK answers EINVAL, and a process lock is tried instead. Any other
// failure, such as a holder elsewhere, is returned with errno set.
bool lockWholeFile(int fd, short type = F_WRLCK) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
#ifdef F_OFD_SETLK
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) {
        return true;
    }
    if (errno != EINVAL) {
        return false;
    }
#endif
    return ::fcntl(fd, F_SETLK, &lock) == 0;
}

// Opens a regular file and nothing else. Without O_NONBLOCK, opening a FIFO would wait for a writer forever;
// a device or a folder is no database either.
int openRegular(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = S_ISREG(st.st_mode) ? errno : 0; // 0: open, but not a regular file
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

std::unique_ptr<core::DatabaseFile> PosixFileAccess::openForRead(const std::string& path) {
    const int fd = openRegular(path, O_RDONLY);
    if (fd < 0) {
        return nullptr;
    }
    // A shared lock keeps a save's append (under its exclusive lock) and this read apart, so a read never sees
    // an append that is later rolled back. Saves hold their lock for milliseconds; should one hang, the read
    // goes ahead without the lock rather than hang with it.
    const auto deadline = std::chrono::steady_clock::now() + kReadLockPatience;
    // Retries every 5 ms only while another holder has the lock (EAGAIN or EACCES) and the ten
    // seconds are not up. Any other lock error ends the wait at once, and the file is returned
    // whether locked or not.
    while (!lockWholeFile(fd, F_RDLCK) && (errno == EAGAIN || errno == EACCES) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::make_unique<PosixDatabaseFile>(fd);
}

std::unique_ptr<core::DatabaseFile> PosixFileAccess::openForSave(const std::string& path) {
    // Cleared first so a busy answer from an earlier open is not reported for this one.
    m_locked = false;
    const int fd = openRegular(path, O_RDWR);
    if (fd < 0) {
        // openRegular leaves errno at 0 when the path opened but was not a regular file.
        m_lastError = errno != 0 ? std::strerror(errno) : "not a regular file";
        return nullptr;
    }
    if (!lockWholeFile(fd)) {
        const int error = errno;
        // Only these two errors mean another holder has the lock; any other error counts as an
        // ordinary failure.
        m_locked = error == EAGAIN || error == EACCES;
        m_lastError = std::strerror(error);
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixDatabaseFile>(fd);
}

bool PosixFileAccess::writeWholeFile(const std::string& path, std::string_view bytes) {
    if (writeFileDurably(path, bytes)) {
        return true;
    }
    // writeFileDurably leaves errno as set by the step that failed.
    m_lastError = std::strerror(errno);
    return false;
}

std::optional<std::string> PosixFileAccess::readWholeFile(const std::string& path) {
    return core::readWholeFile(path);
}

// Matches on device and inode, so two spellings of one path, or two hard links, compare equal.
// Returns false when either path cannot be stat-ed.
bool PosixFileAccess::sameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool PosixFileAccess::removeFile(const std::string& path) {
    // A file that is already gone counts as removed.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

} // namespace horvik::platform
