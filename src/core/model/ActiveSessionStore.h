#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace horvik::core {

/// The last sign of life of the copy that runs a session in a database: the session and when (days since
/// 1899-12-30, local time).
struct Heartbeat {
    std::int32_t gid = -1;
    double at = 0;
};

/// What the document needs from the store that remembers, per database path, the running session and the
/// journal file of unsaved changes. The settings folder's store implements it; without one (tests, tools that
/// must not touch the user's settings) the document uses NoActiveSessionStore.
class ActiveSessionStore {
public:
    virtual ~ActiveSessionStore() = default;

    virtual bool available() const = 0;
    /// Full path of the journal file for the database, allocating a name when it has none; empty when none
    /// can be had.
    virtual std::string journalFile(const std::string& databasePath) = 0;
    /// Deletes the journal file of the database and forgets it.
    virtual void dropJournal(const std::string& databasePath) = 0;
    /// Records the running session of the database; -1 removes the entry.
    virtual void setBusy(const std::string& databasePath, std::int32_t gid) = 0;
    /// The running session recorded for the database, or -1.
    virtual std::int32_t busy(const std::string& databasePath) const = 0;
    /// Writes the busy file (after a save).
    virtual void saveBusy() = 0;
    /// Whether the busy file holds what setBusy last recorded.
    virtual bool busySaved() const = 0;
    /// Records that this copy is alive with session `gid` running in the database; -1 forgets the database.
    virtual void beat(const std::string& /*databasePath*/, std::int32_t /*gid*/, double /*now*/) {}
    /// The last heartbeat recorded for the database (by this run or an earlier one), if any.
    virtual std::optional<Heartbeat> lastBeat(const std::string& /*databasePath*/) const { return std::nullopt; }
    /// Where the incomplete tail a save finds at `offset` of the database is kept. Without a settings folder
    /// it lies beside the database.
    virtual std::string sideFile(const std::string& databasePath, std::int64_t offset) {
        return databasePath + ".incomplete-" + std::to_string(offset);
    }
};

/// A store that remembers nothing and keeps no journal file.
class NoActiveSessionStore : public ActiveSessionStore {
public:
    bool available() const override { return false; }
    std::string journalFile(const std::string&) override { return {}; }
    void dropJournal(const std::string&) override {}
    void setBusy(const std::string&, std::int32_t) override {}
    std::int32_t busy(const std::string&) const override { return -1; }
    void saveBusy() override {}
    bool busySaved() const override { return true; }
};

} // namespace horvik::core
