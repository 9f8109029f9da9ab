#pragma once

#include "core/util/Error.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace horvik::core {

/// An open database file. Reads never block writers; a file opened for saving holds an exclusive lock on
/// the whole file until it is closed (destroyed).
class DatabaseFile {
public:
    virtual ~DatabaseFile() = default;
    /// The size now (asked of the system, never cached); -1 on failure.
    virtual std::int64_t size() = 0;
    /// Reads exactly n bytes at offset; false when they cannot all be read.
    virtual bool readAt(std::int64_t offset, void* buffer, std::size_t n) = 0;
    /// Writes all n bytes at offset, looping on short writes; false on any failure.
    virtual bool writeAt(std::int64_t offset, const void* data, std::size_t n) = 0;
    /// Makes what was written durable (fdatasync).
    virtual bool sync() = 0;
    /// Cuts the file back to size bytes.
    virtual bool truncate(std::int64_t size) = 0;
    /// The system's reason for the last failed write, sync or truncate ("No space left on device"); empty
    /// when unknown.
    virtual std::string lastError() const { return {}; }
};

/// The file operations storage needs; the platform layer implements them, tests may fake them.
class FileAccess {
public:
    virtual ~FileAccess() = default;
    /// Opens for reading, shared: nothing when the file cannot be opened.
    virtual std::unique_ptr<DatabaseFile> openForRead(const std::string& path) = 0;
    /// Opens an existing file for reading and writing with an exclusive lock, without waiting: nothing when
    /// the file is missing, cannot be opened, or another copy holds the lock.
    virtual std::unique_ptr<DatabaseFile> openForSave(const std::string& path) = 0;
    /// After openForSave gave nothing: whether another copy held the lock (worth waiting for), rather than the
    /// file being missing or not writable (lastError() says why).
    virtual bool lastOpenWasLocked() const { return true; }
    /// Replaces or creates a whole file so that a crash leaves either the old or the new file whole.
    virtual bool writeWholeFile(const std::string& path, std::string_view bytes) = 0;
    virtual std::optional<std::string> readWholeFile(const std::string& path) = 0;
    virtual bool removeFile(const std::string& path) = 0;
    /// The system's reason for the last failed writeWholeFile; empty when unknown.
    virtual std::string lastError() const { return {}; }
    /// Whether two paths name one existing file (through links or another spelling, too).
    virtual bool sameFile(const std::string& a, const std::string& b) { return a == b; }
};

/// Refuses an export or a copy whose target is the database itself: writing it would replace the database.
inline void refuseTargetIsDatabase(FileAccess& files, const std::string& target, const std::string& database) {
    if (!database.empty() && files.sameFile(target, database)) {
        throw Error::keyed("file.export.isDatabase", target);
    }
}

/// "Could not write to <path>", with the system's reason on the next line when there is one.
inline Error writeError(const std::string& path, const std::string& reason) {
    Error error = Error::keyed("file.write.error.msg", path);
    if (!reason.empty()) {
        error.withSuffix("\n" + reason);
    }
    return error;
}

/// Writes an export in one piece (a temporary file renamed over the target), refusing the database itself.
inline void writeExport(FileAccess& files, const std::string& target, std::string_view bytes,
                        const std::string& database) {
    refuseTargetIsDatabase(files, target, database);
    if (!files.writeWholeFile(target, bytes)) {
        throw writeError(target, files.lastError());
    }
}

} // namespace horvik::core
