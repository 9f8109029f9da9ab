/*
 * Simulates the database's file system in memory for tests. It keeps a map from path to contents,
 * a set of locked paths, and switches that make whole writes, appends, opens for saving, or reads
 * past an offset fail. A file opened for saving locks its path until its handle is destroyed, so a
 * second open of that path fails and reports this through lastOpenWasLocked. Handles read and
 * write straight into the owner's map, so their changes show at once to other handles and to
 * readWholeFile. MemoryStore keeps busy marks and heartbeats in maps and names each journal after
 * its database path.
 */
#pragma once

#include "core/database/FileAccess.h"
#include "core/model/ActiveSessionStore.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace horvik::core::testing {

/// Files in memory, with the exclusive save lock of the real thing and switches to make operations fail.
class MemoryFiles : public FileAccess {
public:
    // Path to whole file contents; every handle reads and writes this entry directly rather than a
    // private buffer.
    std::map<std::string, std::string> files;
    // Paths held by a save handle; the handle's destructor erases its path, which frees it for the
    // next openForSave.
    std::set<std::string> locked;
    bool failWholeWrites = false;
    bool failAppends = false;
    bool readOnly = false;                              // openForSave fails as on a read-only file system
    std::string failReason = "No space left on device"; // what a failed write gives as the system's reason
    std::size_t failReadsFrom = SIZE_MAX;               // reads that reach this offset fail, as on a lost drive

    std::unique_ptr<DatabaseFile> openForRead(const std::string& path) override {
        if (files.count(path) == 0) {
            return nullptr;
        }
        return std::make_unique<File>(*this, path, false);
    }
    std::unique_ptr<DatabaseFile> openForSave(const std::string& path) override {
        // Set before the checks so lastOpenWasLocked can tell a lock failure from a missing file
        // or a read-only failure; a later open of an unlocked path resets it to false.
        m_openLocked = locked.count(path) != 0;
        // A save can only reopen an existing file; a missing path returns null just like a locked
        // one.
        if (files.count(path) == 0 || locked.count(path) != 0 || readOnly) {
            return nullptr;
        }
        locked.insert(path);
        return std::make_unique<File>(*this, path, true);
    }
    bool writeWholeFile(const std::string& path, std::string_view bytes) override {
        if (failWholeWrites) {
            return false;
        }
        files[path] = std::string(bytes);
        return true;
    }
    std::optional<std::string> readWholeFile(const std::string& path) override {
        auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::string lastError() const override {
        // Read-only wins over failed whole writes; with neither switch set the reason is empty.
        return readOnly ? "Read-only file system" : failWholeWrites ? failReason : std::string();
    }
    bool lastOpenWasLocked() const override { return m_openLocked; }
    bool removeFile(const std::string& path) override {
        files.erase(path);
        return true;
    }

private:
    bool m_openLocked = false;

    class File : public DatabaseFile {
    public:
        File(MemoryFiles& owner, std::string path, bool lock) : m_owner(owner), m_path(std::move(path)), m_lock(lock) {}
        ~File() override {
            if (m_lock) {
                m_owner.locked.erase(m_path);
            }
        }
        std::int64_t size() override { return static_cast<std::int64_t>(data().size()); }
        bool readAt(std::int64_t offset, void* buffer, std::size_t n) override {
            // Bounded by offset plus n, so a read that ends exactly at failReadsFrom still
            // succeeds: with failReadsFrom 100, reading 10 bytes at 90 works and reading them at
            // 91 fails.
            if (offset < 0 || static_cast<std::size_t>(offset) + n > data().size() ||
                static_cast<std::size_t>(offset) + n > m_owner.failReadsFrom) {
                return false;
            }
            data().copy(static_cast<char*>(buffer), n, static_cast<std::size_t>(offset));
            return true;
        }
        bool writeAt(std::int64_t offset, const void* bytes, std::size_t n) override {
            if (m_owner.failAppends) {
                // A disk that fills up part-way: half the bytes land.
                data().resize(static_cast<std::size_t>(offset));
                data().append(static_cast<const char*>(bytes), n / 2);
                return false;
            }
            // Each write cuts the file at offset before appending, so writing short at an earlier
            // offset also shortens the file.
            data().resize(static_cast<std::size_t>(offset));
            data().append(static_cast<const char*>(bytes), n);
            return true;
        }
        bool sync() override { return true; }
        bool truncate(std::int64_t size) override {
            data().resize(static_cast<std::size_t>(size));
            return true;
        }
        std::string lastError() const override { return m_owner.failAppends ? m_owner.failReason : std::string(); }

    private:
        // Looked up each time through operator[], so if removeFile erased the path while a handle
        // was open, the next access recreates it empty.
        std::string& data() { return m_owner.files[m_path]; }
        MemoryFiles& m_owner;
        std::string m_path;
        bool m_lock;
    };
};

/// An active-session store that keeps one journal file per database in MemoryFiles.
class MemoryStore : public NoActiveSessionStore {
public:
    explicit MemoryStore(MemoryFiles& files) : m_files(files) {}
    bool available() const override { return true; }
    std::string journalFile(const std::string& databasePath) override { return databasePath + ".journal"; }
    void dropJournal(const std::string& databasePath) override { m_files.removeFile(databasePath + ".journal"); }
    void setBusy(const std::string& path, std::int32_t gid) override {
        // A gid of -1 clears the mark, and busy returns -1 for a path with no mark, so clearing
        // and never setting look the same.
        if (gid == -1) {
            busyMap.erase(path);
        } else {
            busyMap[path] = gid;
        }
    }
    std::int32_t busy(const std::string& path) const override {
        auto it = busyMap.find(path);
        return it == busyMap.end() ? -1 : it->second;
    }
    // Only counts calls, so tests can check how often busy marks were saved.
    void saveBusy() override { ++busySaves; }
    void beat(const std::string& path, std::int32_t gid, double now) override {
        if (gid == -1) {
            beats.erase(path);
        } else {
            beats[path] = {gid, now};
        }
    }
    std::optional<Heartbeat> lastBeat(const std::string& path) const override {
        auto it = beats.find(path);
        return it == beats.end() ? std::nullopt : std::optional<Heartbeat>(it->second);
    }
    std::map<std::string, std::int32_t> busyMap;
    std::map<std::string, Heartbeat> beats;
    int busySaves = 0;

private:
    MemoryFiles& m_files;
};

} // namespace horvik::core::testing
