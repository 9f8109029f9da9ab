#pragma once

#include <string>

namespace horvik::core {

/// An exclusive lock on one file, taken without waiting. The platform's lock is released by the system when
/// the holding process ends, so a copy that crashed never blocks the next start.
class FolderLock {
public:
    virtual ~FolderLock() = default;

    /// Creates the file if needed and takes the lock; false when another holder has it or the file cannot be
    /// opened. Taking a second lock first releases the one held.
    virtual bool tryLock(const std::string& path) = 0;
    /// Releases the lock if held; the file stays.
    virtual void unlock() = 0;
    virtual bool locked() const = 0;
};

} // namespace horvik::core
