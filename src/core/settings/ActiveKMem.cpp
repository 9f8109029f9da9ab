/*
 * Keeps, per settings folder, what each database path has pending across runs: the gid marked
 * busy, the journal file it writes and its last heartbeat. open takes the folder lock through the
 * injected FolderLock, and only while that lock is held is the store available; open then loads
 * the busy, heartbeat and index files. Each file is a header line followed by path and value
 * lines, read by readPairs and written whole through the injected WholeFileWriter. A busy change
 * only marks the busy file unsaved until saveBusy, while journal and heartbeat changes are written
 * at once.
 */
#include "core/settings/ActiveKMem.h"

#include "core/time/DateTime.h"
#include "core/util/Text.h"

#include <charconv>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

namespace horvik::core {

namespace {

// Byte cap on the lock name; the cut in activeStoreLockName backs up so no UTF-8 character is
// split.
constexpr std::size_t kMaxLockNameBytes = 250;
constexpr std::string_view kJournalPrefix = "activer";
constexpr std::string_view kJournalSuffix = ".dat";

// Returns the number only when nothing else is left after trimming, or -1 otherwise. A stored -1
// is therefore read like a bad value and dropped.
std::int32_t parseBusy(std::string_view s) {
    s = text::trim(s);
    std::int32_t v = -1;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) {
        return -1;
    }
    return v;
}

// Lines come in (path, value) pairs after the header; an odd last line has no partner and is dropped.
template <typename Take> void readPairs(const std::string& path, Take take) {
    const auto bytes = readWholeFile(path);
    if (!bytes) {
        return;
    }
    const std::vector<std::string> lines = splitTextLines(*bytes);
    for (std::size_t i = 1; i + 1 < lines.size(); i += 2) {
        take(lines[i], lines[i + 1]);
    }
}

// Either kind of line break counts, so no written key can split into two lines.
bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

// Slashes become dots, so a folder path gives one flat name inside that folder: "/home/x" gives
// "Horvik..home.x".
std::string activeStoreLockName(std::string_view settingsFolder) {
    std::string name = "Horvik.";
    name += settingsFolder;
    for (char& c : name) {
        if (c == '/') {
            c = '.';
        }
    }
    if (name.size() > kMaxLockNameBytes) {
        std::size_t n = kMaxLockNameBytes;
        // Steps back from byte 250 over UTF-8 continuation bytes (10xxxxxx), so resize(n) cuts
        // before the lead byte of a split character rather than inside it.
        while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) {
            --n;
        }
        name.resize(n);
    }
    return name;
}

std::string journalFileName(int n) {
    return std::string(kJournalPrefix) + std::to_string(n) + std::string(kJournalSuffix);
}

bool isJournalFileName(std::string_view name) {
    if (!name.starts_with(kJournalPrefix) || !name.ends_with(kJournalSuffix)) {
        return false;
    }
    // The text between prefix and suffix: "activer3.dat" gives "3".
    const std::string_view digits =
        name.substr(kJournalPrefix.size(), name.size() - kJournalPrefix.size() - kJournalSuffix.size());
    int n = -1;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size()) {
        return false;
    }
    // Comparing with the canonical form rejects "+1", "-0", "007" and the like.
    return n >= 0 && n < ActiveKMem::kJournalNameCount && name == journalFileName(n);
}

// With no lock the store never becomes available; with no writer every save reports failure.
ActiveKMem::ActiveKMem(std::unique_ptr<FolderLock> lock, WholeFileWriter writer)
    : m_lock(std::move(lock)), m_writer(std::move(writer)) {}

ActiveKMem::~ActiveKMem() {
    close();
}

void ActiveKMem::open(const std::string& settingsFolder) {
    // Releases any earlier folder's lock and forgets its state before trying the new folder.
    close();
    m_busy.clear();
    m_journals.clear();
    m_beats.clear();
    m_folder = settingsFolder;
    if (!m_folder.empty() && m_folder.back() != '/') {
        m_folder += '/';
    }
    // Without the lock, the paths stay empty, so available() is false and the save and journal
    // calls do nothing. m_folder is still set, so sideFile keeps using the folder.
    if (!m_lock || !m_lock->tryLock(m_folder + activeStoreLockName(m_folder))) {
        return;
    }
    m_indexPath = m_folder + std::string(kIndexFileName);
    m_busyPath = m_folder + std::string(kBusyFileName);
    load();
}

void ActiveKMem::close() {
    if (m_lock && m_lock->locked()) {
        m_lock->unlock();
    }
    // The cleared paths are what make available() false after close; the in-memory maps are kept
    // until the next open.
    m_indexPath.clear();
    m_busyPath.clear();
}

bool ActiveKMem::available() const {
    return m_lock && m_lock->locked() && !m_indexPath.empty();
}

void ActiveKMem::load() {
    readPairs(m_busyPath, [&](const std::string& path, const std::string& value) {
        const std::int32_t gid = parseBusy(value);
        if (gid != -1) {
            m_busy[path] = gid;
        }
    });
    // The heartbeats come from the same folder, through the same reader that other folders can
    // use.
    m_beats = readHeartbeats(m_folder);
    // The index is outside input: a name that is not one of our own journal names could point anywhere, and
    // the store reads and deletes the files it names. A name claimed twice keeps its first owner, so one
    // database's journal is never replayed into another.
    std::set<std::string> claimed;
    readPairs(m_indexPath, [&](const std::string& path, const std::string& name) {
        if (isJournalFileName(name) && !m_journals.contains(path) && claimed.insert(name).second) {
            m_journals.emplace(path, name);
        }
    });
}

std::string ActiveKMem::sideFile(const std::string& databasePath, std::int64_t offset) {
    if (m_folder.empty()) {
        return ActiveSessionStore::sideFile(databasePath, offset);
    }
    // The side file takes only the database's base name: "/a/b/x.db" at offset 12 gives the folder
    // plus "x.db.incomplete-12". With no folder, the base class decides.
    const std::size_t slash = databasePath.rfind('/');
    const std::string name = slash == std::string::npos ? databasePath : databasePath.substr(slash + 1);
    return m_folder + name + ".incomplete-" + std::to_string(offset);
}

std::string ActiveKMem::journalFile(const std::string& databasePath) {
    if (!available()) {
        return {};
    }
    // A path that already has a journal keeps the same name.
    if (const auto it = m_journals.find(databasePath); it != m_journals.end()) {
        return m_folder + it->second;
    }
    // Names held by other paths, which a new journal must not take.
    std::set<std::string> mapped;
    for (const auto& [path, name] : m_journals) {
        mapped.insert(name);
    }
    // Takes the lowest free number below kJournalNameCount and saves the index at once. When every
    // name is taken, exists on disk or cannot be checked, the result is empty.
    for (int n = 0; n < kJournalNameCount; ++n) {
        std::string name = journalFileName(n);
        std::error_code ec;
        // A file of that name may be the journal of a run whose index entry was lost: never reuse it.
        if (mapped.contains(name) || std::filesystem::exists(m_folder + name, ec) || ec) {
            continue;
        }
        m_journals.emplace(databasePath, name);
        saveIndex();
        return m_folder + name;
    }
    return {};
}

void ActiveKMem::dropJournal(const std::string& databasePath) {
    if (!available()) {
        return;
    }
    const auto it = m_journals.find(databasePath);
    if (it == m_journals.end()) {
        return;
    }
    std::error_code ec;
    // A failed removal is ignored; the entry is dropped and the index is rewritten anyway.
    std::filesystem::remove(m_folder + it->second, ec);
    m_journals.erase(it);
    saveIndex();
}

void ActiveKMem::setBusy(const std::string& databasePath, std::int32_t gid) {
    const auto it = m_busy.find(databasePath);
    // -1 clears the entry; only a real change marks the busy file unsaved.
    if (gid == -1) {
        if (it != m_busy.end()) {
            m_busy.erase(it);
            m_busySaved = false;
        }
        return;
    }
    if (it == m_busy.end() || it->second != gid) {
        m_busy[databasePath] = gid;
        m_busySaved = false;
    }
}

std::int32_t ActiveKMem::busy(const std::string& databasePath) const {
    const auto it = m_busy.find(databasePath);
    return it == m_busy.end() ? -1 : it->second;
}

void ActiveKMem::saveBusy() {
    if (!available()) {
        return;
    }
    std::map<std::string, std::string> pairs;
    for (const auto& [path, gid] : m_busy) {
        pairs.emplace(path, std::to_string(gid));
    }
    // The flag takes the write's result, so a failed save leaves it false.
    m_busySaved = write(m_busyPath, kBusyHeader, pairs);
}

void ActiveKMem::saveIndex() {
    if (!available()) {
        return;
    }
    m_journalSaved = write(m_indexPath, kIndexHeader, m_journals);
}

// Moves the busy entry and the journal name to the new path. The busy change waits for saveBusy,
// while the index is rewritten at once.
void ActiveKMem::rename(const std::string& oldPath, const std::string& newPath) {
    if (oldPath == newPath) {
        return;
    }
    if (const auto it = m_busy.find(oldPath); it != m_busy.end()) {
        const std::int32_t gid = it->second;
        m_busy.erase(it);
        m_busy[newPath] = gid;
        m_busySaved = false;
    }
    if (const auto it = m_journals.find(oldPath); it != m_journals.end()) {
        std::string name = std::move(it->second);
        m_journals.erase(it);
        m_journals[newPath] = std::move(name);
        saveIndex();
    }
}

namespace {

// "<gid> <YYYY-MM-DD hh:mm:ss>"
std::optional<Heartbeat> parseBeat(std::string_view value) {
    const auto blank = value.find(' ');
    if (blank == std::string_view::npos) {
        return std::nullopt;
    }
    const std::int32_t gid = parseBusy(value.substr(0, blank));
    const auto at = parseIsoDateTime(value.substr(blank + 1));
    if (gid == -1 || !at) {
        return std::nullopt;
    }
    return Heartbeat{gid, *at};
}

} // namespace

std::map<std::string, Heartbeat> ActiveKMem::readHeartbeats(const std::string& settingsFolder) {
    // Reads any folder's heartbeats, not only the open one, adding the trailing slash as open
    // does.
    std::string folder = settingsFolder;
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    std::map<std::string, Heartbeat> out;
    readPairs(folder + std::string(kHeartbeatFileName), [&](const std::string& path, const std::string& value) {
        if (const auto beat = parseBeat(value)) {
            out[path] = *beat;
        }
    });
    return out;
}

void ActiveKMem::beat(const std::string& databasePath, std::int32_t gid, double now) {
    if (!available() || databasePath.empty()) {
        return;
    }
    if (gid == -1) {
        // Clearing a path that has no beat writes nothing.
        if (m_beats.erase(databasePath) == 0) {
            return;
        }
    } else {
        m_beats[databasePath] = {gid, now};
    }
    // Every change rewrites the whole heartbeat file from the map, and the write's result is not
    // kept.
    std::map<std::string, std::string> pairs;
    for (const auto& [path, beat] : m_beats) {
        pairs.emplace(path, std::to_string(beat.gid) + " " + formatXmlDateTime(beat.at));
    }
    write(m_folder + std::string(kHeartbeatFileName), kHeartbeatHeader, pairs);
}

std::optional<Heartbeat> ActiveKMem::lastBeat(const std::string& databasePath) const {
    const auto it = m_beats.find(databasePath);
    if (it == m_beats.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool ActiveKMem::write(const std::string& path, std::string_view header,
                       const std::map<std::string, std::string>& pairs) {
    // The header, then a key line and a value line per pair; std::map keeps the keys sorted, so
    // the same contents always give the same file.
    std::string out(header);
    out += '\n';
    for (const auto& [key, value] : pairs) {
        // A path with a line break would shift every later pair; it is kept for this run only.
        if (hasLineBreak(key)) {
            continue;
        }
        out += key;
        out += '\n';
        out += value;
        out += '\n';
    }
    // Without a writer nothing is written and the result is false.
    return m_writer && m_writer(path, out);
}

} // namespace horvik::core
