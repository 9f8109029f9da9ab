#pragma once

#include "core/database/FileAccess.h"

#include <string>

namespace horvik::platform {

/// Database files on a POSIX file system. Saving takes an exclusive open-file-description lock on the whole
/// file (falling back to a process lock where the kernel has none), held until the file is closed; readers
/// take no lock, so a reader never blocks a writer.
class PosixFileAccess : public core::FileAccess {
public:
    std::unique_ptr<core::DatabaseFile> openForRead(const std::string& path) override;
    std::unique_ptr<core::DatabaseFile> openForSave(const std::string& path) override;
    bool writeWholeFile(const std::string& path, std::string_view bytes) override;
    std::optional<std::string> readWholeFile(const std::string& path) override;
    bool removeFile(const std::string& path) override;
    std::string lastError() const override { return m_lastError; }
    bool lastOpenWasLocked() const override { return m_locked; }
    bool sameFile(const std::string& a, const std::string& b) override;

private:
    std::string m_lastError;
    bool m_locked = false;
};

} // namespace horvik::platform
