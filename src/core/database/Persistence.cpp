#include "core/database/Persistence.h"

#include "core/model/AdvTimerFile.h"
#include "core/records/Bytes.h"
#include "core/database/DatabaseReader.h"
#include "core/database/DatabaseWriter.h"
#include "core/records/RecordTags.h"
#include "core/records/ZolMemWalker.h"
#include "core/util/Error.h"
#include "core/util/Prompter.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace horvik::core {

namespace {

constexpr std::int64_t kMaxFileSize = std::numeric_limits<std::int32_t>::max() - 16;

// Reads bytes [from, from + n) of the file into buffer's payload.
void readInto(DatabaseFile& file, std::int64_t from, std::int64_t n, ZolMem& buffer) {
    buffer.setPayloadSize(static_cast<std::size_t>(n));
    if (n > 0 && !file.readAt(from, buffer.payload(), static_cast<std::size_t>(n))) {
        throw Error("The file could not be read");
    }
}

// What a side file keeps of an incomplete tail at the most: a torn append is far smaller, and a sparse file's
// gigabytes of nothing are not worth keeping.
constexpr std::int64_t kSideFileCap = 16 << 20;

// The first kSideFileCap bytes of [from, size).
std::string readTail(DatabaseFile& file, std::int64_t from, std::int64_t size) {
    std::string tail(static_cast<std::size_t>(std::min(size - from, kSideFileCap)), '\0');
    if (!file.readAt(from, tail.data(), tail.size())) {
        throw Error::keyed("merge.error.open");
    }
    return tail;
}

// Whether the bytes [from, size), of which `head` are the first, are what an interrupted append leaves. A tail
// longer than a side file holds can only be zeros (a sparse or preallocated file): it is read in pieces.
bool isTornTail(DatabaseFile& file, std::int64_t from, std::int64_t size, const std::string& head) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(head.data());
    if (size - from <= kSideFileCap) {
        return classifyTail(p, head.size(), 0) == Tail::Torn;
    }
    auto zeros = [](const std::string& piece) {
        return std::all_of(piece.begin(), piece.end(), [](char c) { return c == 0; });
    };
    if (!zeros(head)) {
        return false;
    }
    std::string piece;
    for (std::int64_t at = from + kSideFileCap; at < size; at += static_cast<std::int64_t>(piece.size())) {
        piece.assign(static_cast<std::size_t>(std::min<std::int64_t>(size - at, 1 << 20)), '\0');
        if (!file.readAt(at, piece.data(), piece.size()) || !zeros(piece)) {
            return false;
        }
    }
    return true;
}

// How many of the last bytes before a base are kept, to check later that the base still ends the same record.
constexpr std::size_t kBeforeBaseBytes = 64;

std::string bytesBefore(const std::uint8_t* data, std::size_t end) {
    const std::size_t n = std::min(kBeforeBaseBytes, end);
    return {reinterpret_cast<const char*>(data) + (end - n), n};
}

} // namespace

// A read of the database file that failed half-way through a load: the file could not be read, which is not
// the same as bytes that do not read as records, so it must not be taken for a tail or for damage.
struct Persistence::ReadFailure {};

// The database file read in pieces that end where top-level records end. A load then holds one piece of the
// file instead of all of it: a large file costs no fresh memory the size of itself, and what is being applied
// stays in the processor's cache.
class Persistence::FilePieces {
public:
    FilePieces(DatabaseFile& file, std::size_t pieceBytes) : m_file(file), m_pieceBytes(std::max<std::size_t>(pieceBytes, 8)) {}

    /// Reads into piece the records from `from` on that frame by their lengths alone and end at `to` at the
    /// latest: as many as fit in a piece, or the first alone when it is longer than a piece. False, with the
    /// piece empty, when not even the first one frames there.
    bool read(std::size_t from, std::size_t to, ZolMem& piece) {
        const std::size_t n = std::min(m_pieceBytes, to - from);
        fill(from, n, piece);
        const std::uint8_t* p = piece.payload();
        std::size_t cut = 0;
        while (n - cut >= 8) {
            const std::int32_t len = bytes::getI32(p + cut);
            if (len < 8 || static_cast<std::size_t>(len) > n - cut) {
                break;
            }
            cut += static_cast<std::size_t>(len);
        }
        if (cut == 0 && n >= 8) {
            const std::int32_t len = bytes::getI32(p);
            if (len >= 8 && static_cast<std::size_t>(len) <= to - from) {
                cut = static_cast<std::size_t>(len);
                fill(from, cut, piece);
            }
        }
        piece.setPayloadSize(cut);
        return cut > 0;
    }

    /// The n bytes at offset `from`.
    std::vector<std::uint8_t> bytes(std::size_t from, std::size_t n) {
        std::vector<std::uint8_t> out(n);
        if (n > 0 && !m_file.readAt(static_cast<std::int64_t>(from), out.data(), n)) {
            throw ReadFailure();
        }
        return out;
    }

private:
    void fill(std::size_t from, std::size_t n, ZolMem& piece) {
        piece.setPayloadSize(n);
        if (n > 0 && !m_file.readAt(static_cast<std::int64_t>(from), piece.payload(), n)) {
            throw ReadFailure();
        }
    }

    DatabaseFile& m_file;
    std::size_t m_pieceBytes;
};

Persistence::Framing Persistence::scanWholeRecords(FilePieces& pieces, ZolMem& piece, std::size_t to,
                                                   std::size_t at) {
    Framing framing;
    std::size_t pos = 0;
    while (pos < to && pieces.read(pos, to, piece)) {
        const std::uint8_t* p = piece.payload();
        const std::size_t n = piece.payloadSize();
        const std::size_t whole = completeRecordsPrefix(p, n);
        for (std::size_t off = 0; off < whole; off += static_cast<std::size_t>(bytes::getI32(p + off))) {
            framing.last = pos + off;
            framing.atIsBoundary = framing.atIsBoundary || pos + off == at;
        }
        pos += whole;
        if (whole < n) {
            break;
        }
    }
    framing.whole = pos;
    framing.atIsBoundary = framing.atIsBoundary || pos == at;
    return framing;
}

std::size_t Persistence::applyPieces(DatabaseReader& reader, FilePieces& pieces, ZolMem& piece, std::size_t from,
                                     std::size_t to, bool onlyWhole, std::optional<std::size_t>& failedAt) {
    std::size_t pos = from;
    while (pos < to) {
        if (!pieces.read(pos, to, piece)) {
            if (onlyWhole) {
                return pos;
            }
            throw Error();
        }
        std::size_t applied = piece.payloadSize();
        try {
            if (onlyWhole) {
                applied = reader.applyWholeRecords(piece);
            } else {
                reader.apply(piece, 0, applied);
            }
        } catch (const Error&) {
            const auto inPiece = reader.failedRecord();
            failedAt = inPiece ? std::optional<std::size_t>(pos + *inPiece) : std::nullopt;
            throw;
        }
        pos += applied;
        if (applied < piece.payloadSize()) {
            break;
        }
    }
    return pos;
}

// What the views hold in the model (selections, filter categories, the current session), by gid, so that it can be
// found again after a merge or a reload has rebuilt the objects.
Persistence::Held Persistence::Held::of(const AdvTimerFile& doc) {
    Held held;
    for (const CatSys* system : doc.systems()) {
        held.systems.push_back({system->selected() != nullptr ? system->selected()->gid() : -1,
                                system->filterCategory() != nullptr ? system->filterCategory()->gid() : -1});
    }
    held.current = doc.currentSession() != nullptr ? doc.currentSession()->gid() : -1;
    return held;
}

void Persistence::Held::restore(AdvTimerFile& doc) const {
    auto find = [&doc](std::int32_t gid) -> GidObj* {
        const auto& remapped = doc.merge().remap;
        auto remap = remapped.find(gid);
        return doc.findObject(remap != remapped.end() ? remap->second : gid);
    };
    for (std::size_t i = 0; i < doc.systems().size() && i < systems.size(); ++i) {
        CatSys* system = doc.systems()[i];
        auto* selected = dynamic_cast<Category*>(find(systems[i].first));
        system->setSelected(selected != nullptr && !selected->deleted() && selected->system() == system ? selected
                                                                                                      : nullptr);
        auto* filter = dynamic_cast<Category*>(find(systems[i].second));
        if (filter != nullptr && !filter->deleted() && filter->system() == system &&
            filter != system->filterCategory()) {
            system->filterCategory()->setIsFilterCategory(false);
            system->setFilterCategoryRaw(filter);
            filter->setIsFilterCategory(true);
            doc.invalidateFilterMarks();
        }
    }
    auto* session = dynamic_cast<Period*>(find(current));
    if (session != nullptr && !session->deleted() && !session->stopped()) {
        doc.setCurrentSession(session);
    }
}

// Every category system read from a file must have got its root; anything else is a damaged file.
static void checkSystemsHaveRoots(const AdvTimerFile& doc) {
    for (const CatSys* system : doc.systems()) {
        if (system->root() == nullptr) {
            throw Error("A category tree has no root category");
        }
    }
}

bool Persistence::needsSave() const {
    return !m_doc.journal().empty();
}

void Persistence::load(const std::string& path) {
    m_beforeBase.clear();
    m_warning.reset();
    m_damagedAt = -1;
    m_doc.clear();
    auto file = m_files.openForRead(path);
    if (!file) {
        throw Error::keyed("file.open.openerror.msg", path);
    }
    const std::int64_t fileSize = file->size();
    if (fileSize < 0 || fileSize > kMaxFileSize) {
        throw Error::keyed("file.open.openerror.msg", path);
    }
    try {
        loadFrom(*file, static_cast<std::size_t>(fileSize), path);
    } catch (const ReadFailure&) {
        m_doc.clear();
        throw Error::keyed("file.open.openerror.msg", path);
    }
}

void Persistence::loadFrom(DatabaseFile& file, std::size_t size, const std::string& path) {
    FilePieces pieces(file, m_readPiece);
    ZolMem piece(tags::kRoot);

    if (m_keptJournal != nullptr) {
        m_doc.journal() = *m_keptJournal;
    } else {
        readJournalFile(path);
    }
    SavingZolMem& journal = m_doc.journal();
    // Without a journal nothing needs to know where the whole records end before they are applied, so each is
    // checked as it is applied: one pass over the bytes instead of two.
    const bool checkWhileApplying = journal.empty();
    const auto base = static_cast<std::size_t>(std::max<std::int32_t>(0, journal.baseSize()));

    // A tail that is not whole records is another copy's append in progress or a writer's leftovers: it is left
    // out, and baseSize stays before it so a later save reads it again.
    std::size_t whole = size;
    bool baseIsBoundary = false;
    if (!checkWhileApplying) {
        const Framing framing = scanWholeRecords(pieces, piece, size, base);
        whole = framing.whole;
        baseIsBoundary = framing.atIsBoundary;
    }
    const auto refuseNotADatabase = [&] {
        // A database is created whole; bytes without one whole record are not a database at all.
        if (whole == 0 && size > 0) {
            m_doc.clear();
            throw Error::keyed("file.open.invalid.msg", path);
        }
    };
    refuseNotADatabase();
    Tail tail = Tail::None;
    auto noteTail = [&] {
        const std::vector<std::uint8_t> rest = pieces.bytes(whole, size - whole);
        tail = classifyTail(rest.data(), rest.size(), 0);
        if (tail == Tail::Torn) {
            m_warning = Error::keyed("file.open.incompleteTail", std::to_string(size - whole));
        } else if (tail == Tail::Damaged) {
            // Not an append that was cut short: what follows may be records other copies saved. Read what
            // reads, and never write into this file.
            m_warning = Error::keyed("file.open.damaged", std::to_string(whole));
        }
    };
    if (!checkWhileApplying) {
        noteTail();
    }
    if (!journal.empty()) {
        const auto fileHoldsJournal = [&] {
            const std::vector<std::uint8_t> saved = pieces.bytes(base, journal.payloadSize());
            return std::equal(saved.begin(), saved.end(), journal.payload());
        };
        const bool alreadySaved = base <= whole && journal.payloadSize() <= whole - base && fileHoldsJournal();
        // A save that appended the journal but died before removing its file: replaying would duplicate it.
        if (alreadySaved) {
            journal.reset();
        } else if (m_keptJournal == nullptr && m_prompter != nullptr &&
                   m_prompter->askYesNo(m_doc.translate("merge.BackupQ"), m_doc.translate("merge.BackupC"),
                                        Prompter::Icon::Question) == Prompter::Answer::No) {
            journal.reset();
        }
    }
    std::size_t b = 0;
    if (!journal.empty() && base <= whole && baseIsBoundary) {
        b = base;
    }

    // Sessions are most of a file and take about 90 bytes each: room for them up front saves the rehashes.
    m_doc.reserveObjects(whole / 90);
    const std::int32_t remembered = m_doc.activeStore().busy(path);
    std::optional<std::size_t> failedAt;
    auto applyAll = [&](std::size_t end) {
        m_doc.setPath(path);
        failedAt.reset();
        DatabaseReader reader(m_doc, remembered);
        applyPieces(reader, pieces, piece, 0, std::min(b, end), false, failedAt);
        m_doc.clearMergeBookkeeping();
        applyPieces(reader, pieces, piece, std::min(b, end), end, false, failedAt);
        checkSystemsHaveRoots(m_doc);
    };
    const auto startOver = [&] {
        const SavingZolMem keptJournal = journal;
        m_doc.clear();
        journal = keptJournal;
    };
    bool notADatabase = false;
    try {
        try {
            if (checkWhileApplying) {
                m_doc.setPath(path);
                m_doc.clearMergeBookkeeping();
                DatabaseReader reader(m_doc, remembered);
                try {
                    whole = applyPieces(reader, pieces, piece, 0, size, true, failedAt);
                } catch (const Error&) {
                    whole = scanWholeRecords(pieces, piece, size, 0).whole;
                    noteTail();
                    throw;
                }
                notADatabase = whole == 0 && size > 0;
                if (!notADatabase) {
                    noteTail();
                    checkSystemsHaveRoots(m_doc);
                }
            } else {
                applyAll(whole);
            }
        } catch (const Error&) {
            const std::size_t last = scanWholeRecords(pieces, piece, whole, 0).last;
            if (tail != Tail::None && whole != 0 && (!failedAt || *failedAt == last)) {
                // Behind bytes that are not whole records, the last framed record may be broken too (its last
                // bytes zeroed, or noise that still frames): it belongs to them.
                startOver();
                whole = last;
                applyAll(whole);
                noteTail();
            } else if (failedAt && *failedAt > 0 && *failedAt < whole) {
                // A record that frames but does not read (a damaged value, a reference gone wrong) is damage, not
                // a tail: what lies before it is read, and the file is never written into.
                startOver();
                whole = *failedAt;
                applyAll(whole);
                tail = Tail::Damaged;
                m_warning = Error::keyed("file.open.damaged", std::to_string(whole));
            } else {
                throw;
            }
        }
        if (!journal.empty()) {
            MergeContext::Replay own(m_doc.merge());
            DatabaseReader replay(m_doc, remembered);
            replay.apply(journal, 0, journal.payloadSize());
            checkSystemsHaveRoots(m_doc);
        }
    } catch (const Error& e) {
        const std::string reason = e.text();
        m_doc.clear();
        throw Error::keyed("file.open.invalid.msg", path).withSuffix(reason.empty() ? reason : " " + reason);
    }
    refuseNotADatabase();
    if (tail == Tail::Damaged) {
        m_damagedAt = static_cast<std::int64_t>(whole);
    }
    m_doc.finishUsersTreeAfterLoad();
    journal.setBaseSize(static_cast<std::int32_t>(whole));
    const std::size_t kept = std::min(kBeforeBaseBytes, whole);
    const std::vector<std::uint8_t> before = pieces.bytes(whole - kept, kept);
    m_beforeBase.assign(before.begin(), before.end());
    journal.setClean(journal.empty());
    {
        Lifetime timer("fullCalc for PPE", &m_doc.logger());
        m_doc.fullCalcAfterLoad();
    }
    m_doc.notify();
}

void Persistence::readJournalFile(const std::string& path) {
    SavingZolMem& journal = m_doc.journal();
    journal.reset();
    const std::string journalPath = m_doc.activeStore().journalFile(path);
    if (journalPath.empty()) {
        return;
    }
    const auto bytesRead = m_files.readWholeFile(journalPath);
    if (!bytesRead || bytesRead->size() < 4) {
        return;
    }
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytesRead->data());
    const std::int32_t headerSize = bytes::getI32(p);
    if (headerSize < 0 || static_cast<std::size_t>(headerSize) > bytesRead->size() - 4) {
        return;
    }
    std::int32_t base = 0;
    if (headerSize >= 4) {
        base = bytes::getI32(p + 4);
    }
    const std::size_t recordsAt = 4 + static_cast<std::size_t>(headerSize);
    const std::size_t n = bytesRead->size() - recordsAt;
    const std::size_t whole = completeRecordsPrefix(p + recordsAt, n);
    journal.setPayloadSize(whole);
    if (whole > 0) {
        std::memcpy(journal.payload(), p + recordsAt, whole);
    }
    journal.setBaseSize(base);
}

void Persistence::save(const std::string& path) {
    saveOnce(path, true);
}

void Persistence::reloadKeepingJournal(const std::string& path) {
    const Held held = Held::of(m_doc);
    const SavingZolMem kept = m_doc.journal();
    m_keptJournal = &kept;
    try {
        load(path);
    } catch (...) {
        m_keptJournal = nullptr;
        throw;
    }
    m_keptJournal = nullptr;
    held.restore(m_doc);
    m_doc.journal().setClean(false);
    // The filter categories found again decide the totals.
    m_doc.fullCalc();
    m_doc.notify();
}

void Persistence::saveOnce(const std::string& path, bool mayReload) {
    m_warning.reset();
    if (path != m_doc.path()) {
        throw Error("Cannot save to another filename: " + path + ". Loaded from " + m_doc.path());
    }
    if (m_damagedAt >= 0) {
        throw Error::keyed("file.save.damaged", path);
    }
    auto file = m_files.openForSave(path);
    if (!file) {
        // Only another copy's lock is worth waiting for; a file that cannot be written is said at once, with why.
        if (m_files.lastOpenWasLocked()) {
            throw Error::keyed("merge.error.open");
        }
        throw writeError(path, m_files.lastError());
    }
    std::int64_t size = file->size();
    if (size < 0) {
        throw Error::keyed("merge.error.open");
    }
    SavingZolMem& journal = m_doc.journal();
    const std::int64_t base = journal.baseSize();
    if (size < base) {
        throw Error::keyed("merge.error.shrinked");
    }
    // The base must still end the record it ended when this copy read the file. If an append this copy saw was
    // rolled back and others have appended since, the base lies inside their records: merging from it would
    // take good records for a torn tail. Read the file again and apply this copy's journal on top instead.
    if (!m_beforeBase.empty()) {
        std::string now(m_beforeBase.size(), '\0');
        if (!file->readAt(base - static_cast<std::int64_t>(now.size()), now.data(), now.size()) ||
            now != m_beforeBase) {
            if (!mayReload) {
                throw Error::keyed("merge.error.logical");
            }
            file.reset();
            reloadKeepingJournal(path);
            saveOnce(path, false);
            return;
        }
    }
    if (size > base) {
        if (size > kMaxFileSize) {
            throw Error::keyed("merge.error.open");
        }
        // What others appended is read in one piece when it is of a usual size. Beyond that, whole frames are
        // found by their headers first so that only records are read into memory: what follows them may be as
        // large as the file (a sparse one, say) and is looked at piece by piece.
        std::int64_t framed = size - base <= kSideFileCap ? size : base;
        for (std::uint8_t header[8]; size - framed >= 8 && file->readAt(framed, header, 8);) {
            const std::int32_t len = bytes::getI32(header);
            if (len < 8 || len > size - framed) {
                break;
            }
            framed += len;
        }
        ZolMem appended(tags::kRoot);
        readInto(*file, base, framed - base, appended);
        const std::size_t whole = completeRecordsPrefix(appended.payload(), appended.payloadSize());
        const std::int64_t tailAt = base + static_cast<std::int64_t>(whole);
        if (tailAt < size) {
            const std::string tail = readTail(*file, tailAt, size);
            if (!isTornTail(*file, tailAt, size, tail)) {
                m_damagedAt = tailAt;
                throw Error::keyed("file.save.damaged", path);
            }
            // We hold the lock, so nobody is appending: these are the leftovers of a writer that died. Keep them
            // (as far as a side file holds) in the settings folder, then cut the file back to its last whole
            // record.
            const std::string aside = m_doc.activeStore().sideFile(path, tailAt);
            if (!m_files.writeWholeFile(aside, tail)) {
                throw writeError(aside, m_files.lastError());
            }
            if (!file->truncate(base + static_cast<std::int64_t>(whole)) || !file->sync()) {
                throw writeError(path, file->lastError());
            }
            m_warning = Error::keyed("merge.incompleteMovedAside", aside);
            size = base + static_cast<std::int64_t>(whole);
        }
        if (whole > 0) {
            // The merge takes this copy's changes back and applies them again after the other copies' records,
            // which rebuilds the objects they created. What the views hold in the model (selections, filter
            // categories, the current session) is remembered by gid and found again afterwards.
            const Held held = Held::of(m_doc);
            // The totals and the filtered list follow only the sessions the merge changes: they are noted from
            // here until the merge settles, or until it fails.
            struct Noting {
                AdvTimerFile& doc;
                ~Noting() { doc.abandonMerge(); }
            } noting{m_doc};
            m_doc.beginMerge();
            try {
                for (CatSys* system : m_doc.systems()) {
                    system->setSelected(nullptr);
                }
                m_doc.revertAll();
                m_doc.clearMergeBookkeeping();
                DatabaseReader others(m_doc);
                others.apply(appended, 0, whole);
                journal.setBaseSize(static_cast<std::int32_t>(size));
                {
                    MergeContext::Replay own(m_doc.merge());
                    DatabaseReader replay(m_doc);
                    replay.apply(journal, 0, journal.payloadSize());
                    // Changes to what another copy deleted meanwhile have nothing left to change: say so.
                    if (replay.removedBytes() > 0) {
                        m_warning = Error::keyed("merge.changesDropped");
                    }
                }
                checkSystemsHaveRoots(m_doc);
                held.restore(m_doc);
                m_doc.clearMergeBookkeeping();
                m_doc.settleMerge();
                m_doc.notify();
            } catch (const Error& e) {
                throw Error::keyed("merge.error.logical").withPrefix(e.text() + "\n");
            }
        } else {
            m_doc.clearMergeBookkeeping();
        }
    } else {
        m_doc.clearMergeBookkeeping();
    }

    if (!journal.empty()) {
        // The journal file, with its base, is on disk before the append: a crash at any point loses nothing.
        journal.setBaseSize(static_cast<std::int32_t>(size));
        persistJournal();
        const std::size_t n = journal.payloadSize();
        if (static_cast<std::int64_t>(n) > kMaxFileSize - size) {
            throw Error::keyed("file.write.error.msg", path);
        }
        if (!file->writeAt(size, journal.payload(), n) || !file->sync()) {
            const std::string reason = file->lastError();
            file->truncate(size);
            file->sync();
            throw writeError(path, reason);
        }
        journal.setBaseSize(static_cast<std::int32_t>(size + static_cast<std::int64_t>(n)));
        journal.reset();
        m_doc.clearMergeBookkeeping();
    }
    {
        const std::int64_t finalBase = journal.baseSize();
        std::string before(static_cast<std::size_t>(std::min<std::int64_t>(64, finalBase)), '\0');
        m_beforeBase = file->readAt(finalBase - static_cast<std::int64_t>(before.size()), before.data(), before.size())
                           ? before
                           : std::string();
    }
    file.reset(); // releases the lock
    persistJournal();
    m_doc.activeStore().saveBusy();
}

void Persistence::saveAs(const std::string& path) {
    // Write the new file first: until it is whole on disk, the journal of the old file keeps every change.
    ZolMem full(tags::kRoot);
    writeFull(m_doc, full);
    const std::string_view bytesOut(reinterpret_cast<const char*>(full.payload()), full.payloadSize());
    if (!m_files.writeWholeFile(path, bytesOut)) {
        throw writeError(path, m_files.lastError());
    }
    const std::string oldPath = m_doc.path();
    m_doc.journal().reset();
    persistJournal();
    if (oldPath != path) {
        m_doc.activeStore().setBusy(oldPath, -1);
    }
    m_doc.setPath(path);
    m_doc.activeStore().dropJournal(path);
    m_doc.journal().setBaseSize(static_cast<std::int32_t>(full.payloadSize()));
    m_beforeBase = bytesBefore(full.payload(), full.payloadSize());
    m_doc.journal().setClean(true);
    m_damagedAt = -1;
    m_doc.clearMergeBookkeeping();
    m_doc.setCurrentSession(m_doc.currentSession());
    m_doc.activeStore().saveBusy();
}

std::int64_t Persistence::saveToNew(const std::string& path) {
    refuseTargetIsDatabase(m_files, path, m_doc.path());
    ZolMem filtered(tags::kRoot);
    writeFiltered(m_doc, filtered);
    const std::string_view bytesOut(reinterpret_cast<const char*>(filtered.payload()), filtered.payloadSize());
    if (!m_files.writeWholeFile(path, bytesOut)) {
        throw writeError(path, m_files.lastError());
    }
    return static_cast<std::int64_t>(filtered.payloadSize());
}

void Persistence::persistJournal() {
    SavingZolMem& journal = m_doc.journal();
    if (m_doc.path().empty()) {
        return;
    }
    if (journal.empty()) {
        m_doc.activeStore().dropJournal(m_doc.path());
        journal.setClean(true);
        return;
    }
    const std::string journalPath = m_doc.activeStore().journalFile(m_doc.path());
    if (journalPath.empty()) {
        return;
    }
    std::string out(8 + journal.payloadSize(), '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(out.data());
    bytes::putI32(p, 4);
    bytes::putI32(p + 4, journal.baseSize());
    std::memcpy(p + 8, journal.payload(), journal.payloadSize());
    if (!m_files.writeWholeFile(journalPath, out)) {
        throw Error::keyed("file.write.error.caption");
    }
    journal.setClean(true);
}

} // namespace horvik::core
