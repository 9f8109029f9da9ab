#include "platform/PosixFolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace horvik::platform {

namespace {

bool setLock(int fd, int command, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0; // the whole file
    return ::fcntl(fd, command, &fl) == 0;
}

} // namespace

PosixFolderLock::~PosixFolderLock() {
    unlock();
}

bool PosixFolderLock::tryLock(const std::string& path) {
    unlock();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        return false;
    }
    int command = F_SETLK;
    bool ok = false;
#ifdef F_OFD_SETLK
    command = F_OFD_SETLK;
    ok = setLock(fd, command, F_WRLCK);
    if (!ok && errno == EINVAL) { // kernel before 3.15
        command = F_SETLK;
        ok = setLock(fd, command, F_WRLCK);
    }
#else
    ok = setLock(fd, command, F_WRLCK);
#endif
    if (!ok) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_setCommand = command;
    return true;
}

void PosixFolderLock::unlock() {
    if (m_fd < 0) {
        return;
    }
    // Unlock explicitly: a child forked meanwhile may still share the descriptor, which would keep an open
    // file description lock alive past our close.
    setLock(m_fd, m_setCommand, F_UNLCK);
    ::close(m_fd);
    m_fd = -1;
}

} // namespace horvik::platform
