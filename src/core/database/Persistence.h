#pragma once

#include "core/database/FileAccess.h"
#include "core/util/Error.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace horvik::core {

class AdvTimerFile;
class DatabaseReader;
class SavingZolMem;
class ZolMem;
class Prompter;

/// Load, save with merge, Save As, save to a new database and the journal file of one document.
///
/// A save appends the journal's records to the database file under an exclusive lock, after taking in what
/// other copies appended since this copy last read it. Every change is mirrored to the journal file by
/// persistJournal, so a crash loses nothing: the next load offers to replay it.
///
/// Failures throw Error: keyed errors carry the language key and the detail to format into it
/// ("file.open.openerror.msg" with the path, "file.open.invalid.msg" with the path and the error text,
/// "merge.error.open", "merge.error.shrinked", "merge.error.logical", "file.write.error.caption").
class Persistence {
public:
    Persistence(AdvTimerFile& document, FileAccess& files) : m_doc(document), m_files(files) {}

    /// Where questions go (the journal replay question at load). Without one, a journal is replayed.
    void setPrompter(Prompter* prompter) { m_prompter = prompter; }

    /// Replaces the document's contents with the file's. Warnings (an incomplete tail that was left out) are
    /// kept in lastWarning().
    void load(const std::string& path);
    /// The normal save: merge what others appended, then append the journal.
    void save(const std::string& path);
    /// Full write to a new file; the document is then bound to it.
    void saveAs(const std::string& path);
    /// Writes only what passes the filter to another file; returns the bytes written. The document stays
    /// bound to its own file.
    std::int64_t saveToNew(const std::string& path);
    /// Writes the journal file, or deletes it when the journal is empty.
    void persistJournal();
    bool needsSave() const;

    /// A note for the user about the last load or save (an incomplete tail left out or moved aside), keyed
    /// like an error; none when there is nothing to say.
    const std::optional<Error>& lastWarning() const { return m_warning; }
    /// Where the database file is damaged (the offset of the first bytes that are neither whole records nor an
    /// append cut short), or -1. A damaged file is never saved into; Save As writes what was read to a new file.
    std::int64_t damagedAt() const { return m_damagedAt; }

    /// The size of the pieces a load reads the file in (whole records; a longer record is read alone). Tests make
    /// it small so that records fall across pieces.
    void setReadPieceBytes(std::size_t n) { m_readPiece = n; }

private:
    /// Selections, filter categories and the current session, by gid.
    struct Held {
        std::vector<std::pair<std::int32_t, std::int32_t>> systems; // selected, filter category
        std::int32_t current = -1;
        static Held of(const AdvTimerFile& doc);
        void restore(AdvTimerFile& doc) const;
    };

    struct ReadFailure;
    class FilePieces;
    /// Where the whole records of a file end, where the last of them starts, and whether `at` is one of their
    /// boundaries.
    struct Framing {
        std::size_t whole = 0;
        std::size_t last = 0;
        bool atIsBoundary = false;
    };
    static Framing scanWholeRecords(FilePieces& pieces, ZolMem& piece, std::size_t to, std::size_t at);
    /// Applies the records of [from, to) piece by piece. With onlyWhole, stops before the first record that is not
    /// whole and returns where; a record that fails to apply is placed in failedAt by its offset in the file.
    static std::size_t applyPieces(DatabaseReader& reader, FilePieces& pieces, ZolMem& piece, std::size_t from,
                                   std::size_t to, bool onlyWhole, std::optional<std::size_t>& failedAt);
    void loadFrom(DatabaseFile& file, std::size_t size, const std::string& path);
    void readJournalFile(const std::string& path);
    void saveOnce(const std::string& path, bool mayReload);
    /// Reads the file again from the start and applies this copy's journal on top, keeping what the views hold.
    void reloadKeepingJournal(const std::string& path);

    AdvTimerFile& m_doc;
    FileAccess& m_files;
    Prompter* m_prompter = nullptr;
    std::optional<Error> m_warning;
    std::int64_t m_damagedAt = -1;
    std::size_t m_readPiece = std::size_t{1} << 20;
    std::string m_beforeBase;                      // the file's last bytes before the base, as this copy read them
    const SavingZolMem* m_keptJournal = nullptr;   // during a reload: the journal to apply instead of the file's
};

} // namespace horvik::core
