#pragma once

#include "core/model/ActiveSessionStore.h"
#include "core/settings/FolderLock.h"
#include "core/settings/StateFile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace horvik::core {

/// The active-session store of a settings folder: per database path, the running session (busy.dat) and the
/// journal file of unsaved changes (activeir.dat). Only the copy of the program holding the folder's lock uses
/// it; any other copy on the same folder runs without it.
class ActiveKMem final : public ActiveSessionStore {
public:
    static constexpr std::string_view kIndexFileName = "activeir.dat";
    static constexpr std::string_view kBusyFileName = "busy.dat";
    static constexpr std::string_view kIndexHeader = "Horvik active index file - backups";
    static constexpr std::string_view kBusyHeader = "Horvik busy file - active sessions";
    /// Kept apart from busy.dat, whose readers take every line after the header as path/identifier pairs.
    static constexpr std::string_view kHeartbeatFileName = "alive.dat";
    static constexpr std::string_view kHeartbeatHeader = "Horvik heartbeat file - last sign of life";
    static constexpr int kJournalNameCount = 100;

    ActiveKMem(std::unique_ptr<FolderLock> lock, WholeFileWriter writer);
    ~ActiveKMem() override;
    ActiveKMem(const ActiveKMem&) = delete;
    ActiveKMem& operator=(const ActiveKMem&) = delete;

    /// Takes the folder's lock without waiting and, when it is had, reads both files. Without the lock the
    /// store stays unavailable.
    void open(const std::string& settingsFolder);
    /// Releases the lock; the store is unavailable afterwards.
    void close();

    bool available() const override;
    std::string journalFile(const std::string& databasePath) override;
    void dropJournal(const std::string& databasePath) override;
    void setBusy(const std::string& databasePath, std::int32_t gid) override;
    std::int32_t busy(const std::string& databasePath) const override;
    void saveBusy() override;
    /// Writes activeir.dat.
    void saveIndex();
    /// Moves the entries of a database to its new path (the portable drive correction).
    void rename(const std::string& oldPath, const std::string& newPath);

    /// Writes alive.dat at once: a heartbeat is only worth something when it is on disk before a crash.
    void beat(const std::string& databasePath, std::int32_t gid, double now) override;
    std::optional<Heartbeat> lastBeat(const std::string& databasePath) const override;
    /// Reads the heartbeats of a settings folder without taking its lock (the command-line tool, which only
    /// looks). Lines that do not parse are left out.
    static std::map<std::string, Heartbeat> readHeartbeats(const std::string& settingsFolder);

    /// Whether busy.dat holds the busy map: false after a change until a successful save.
    bool busySaved() const override { return m_busySaved; }
    /// In the settings folder, named after the database: its folder may be one this user cannot create files in.
    std::string sideFile(const std::string& databasePath, std::int64_t offset) override;
    /// Whether the last write of activeir.dat succeeded.
    bool journalSaved() const { return m_journalSaved; }
    const std::string& folder() const { return m_folder; }
    const std::map<std::string, std::int32_t>& busyMap() const { return m_busy; }
    const std::map<std::string, std::string>& journalMap() const { return m_journals; }

private:
    void load();
    bool write(const std::string& path, std::string_view header, const std::map<std::string, std::string>& pairs);

    std::unique_ptr<FolderLock> m_lock;
    WholeFileWriter m_writer;
    std::string m_folder;
    std::string m_indexPath; // set while the lock is held
    std::string m_busyPath;
    // std::string orders byte by byte, which is the order the files are written in.
    std::map<std::string, std::int32_t> m_busy;
    std::map<std::string, std::string> m_journals; // database path -> journal file name in the folder
    std::map<std::string, Heartbeat> m_beats;
    bool m_busySaved = true;
    bool m_journalSaved = true;
};

/// Name of the lock file in the settings folder: "Horvik." + the folder with every '/' replaced by '.', cut
/// to 250 bytes (on a character boundary) so it stays a valid file name.
std::string activeStoreLockName(std::string_view settingsFolder);

/// "activer" + n + ".dat".
std::string journalFileName(int n);
/// True only for the names journalFileName gives for n in 0..99, exactly as it writes them.
bool isJournalFileName(std::string_view name);

} // namespace horvik::core
