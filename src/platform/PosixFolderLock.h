#pragma once

#include "core/settings/FolderLock.h"

namespace horvik::platform {

/// An exclusive fcntl lock on a whole file. Open file description locks (F_OFD_SETLK) make two locks in one
/// process exclude each other too; on kernels without them it falls back to process locks (F_SETLK). The
/// kernel releases either kind when the process ends, however it ends.
class PosixFolderLock final : public core::FolderLock {
public:
    PosixFolderLock() = default;
    ~PosixFolderLock() override;
    PosixFolderLock(const PosixFolderLock&) = delete;
    PosixFolderLock& operator=(const PosixFolderLock&) = delete;

    bool tryLock(const std::string& path) override;
    void unlock() override;
    bool locked() const override { return m_fd >= 0; }

private:
    int m_fd = -1;
    int m_setCommand = 0; // the fcntl command the lock was taken with
};

} // namespace horvik::platform
