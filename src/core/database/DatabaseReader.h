#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace horvik::core {

class AdvTimerFile;
class Category;
class ZolMem;
class ZolMemWalker;

/// How many bytes at the start of `payload` are whole records: every record at least 8 bytes long, inside its
/// parent and inside the data, containers nested no deeper than any valid file needs. What follows is an
/// incomplete tail (an append in progress, or the leftovers of a writer that died).
std::size_t completeRecordsPrefix(const std::uint8_t* payload, std::size_t size);

/// What the bytes after the whole records are.
enum class Tail {
    None,    ///< there are none
    Torn,    ///< what an interrupted append leaves: shorter than a header, zeros, or a record cut short
    Damaged, ///< anything else, such as a broken length followed by bytes that still frame as records
};

/// Tells a torn tail from damage. Only a torn tail may be cut off: everything else could be records other copies
/// saved, so a damaged file is read as far as it goes and never appended to.
Tail classifyTail(const std::uint8_t* payload, std::size_t size, std::size_t whole);

/// Applies the records of a database file or journal to a document, in order. In merge mode (the document's
/// flag) references are first rewritten through the merge bookkeeping, and records about objects that no
/// longer exist are removed from the buffer, which must then be the journal.
class DatabaseReader {
public:
    /// rememberedRunning: the gid of the session the active-session store remembered as running.
    DatabaseReader(AdvTimerFile& document, std::int32_t rememberedRunning = -1)
        : m_doc(document), m_remembered(rememberedRunning) {
        forgetCachedCategories();
    }

    /// Applies the root's children from payload offset `from` to `to`. Both must be record boundaries.
    void apply(ZolMem& buffer, std::size_t from, std::size_t to);

    /// Applies the root's children from the start for as long as they are whole records (as completeRecordsPrefix
    /// finds them), checking each just before it is applied instead of all of them first; returns where the whole
    /// records end. Not for merge mode.
    std::size_t applyWholeRecords(ZolMem& buffer);

    /// Bytes removed from the buffer by the merge-mode rewriting.
    std::size_t removedBytes() const { return m_removed; }
    /// After `apply` threw: the payload offset of the top-level record that could not be applied; none when
    /// the failure cannot be placed (bytes were removed before it, or it came after the records).
    std::optional<std::size_t> failedRecord() const { return m_failedAt; }

private:
    /// Applies one record; returns false when it was removed from the buffer (the walker already stands on
    /// the next record).
    bool applyRecord(ZolMemWalker& w);
    std::size_t applyRecords(ZolMem& buffer, std::size_t from, std::size_t to, bool onlyWhole);
    bool rewriteReferences(ZolMemWalker& w);
    /// Fetches the registry slot of the gid of the top-level record at `ahead` and steps `ahead` past it.
    void prefetchNext(std::size_t& ahead, std::size_t end) const;
    void removeRecord(ZolMemWalker& w);

    void readCatSys(ZolMemWalker& w);
    void readCategory(ZolMemWalker& w);
    void readSession(ZolMemWalker& w);
    void readLoadedSession(const ZolMemWalker& w);
    /// Applies the record at data offset `at` when it is a session in the layout every save writes (gid, start,
    /// the stop of a finished session, one reference per tree), checking its frames while reading it; returns
    /// its length, or 0, having changed nothing, for any other record.
    std::size_t applyCommonSession(std::size_t at, std::size_t end);
    void readTodo(ZolMemWalker& w);
    void readChangeTodo(ZolMemWalker& w);
    void readRename(ZolMemWalker& w);
    void readRelatedFile(ZolMemWalker& w);
    void readMove(ZolMemWalker& w);
    void readDelete(ZolMemWalker& w);
    void readChangeSession(ZolMemWalker& w);

    AdvTimerFile& m_doc;
    std::int32_t m_remembered;
    std::size_t m_removed = 0;
    std::optional<std::size_t> m_failedAt;
    /// The category a session or to-do reference names. Every session names one category per tree, and
    /// those few categories' registry slots are spread over a table of millions: a small cache keeps the
    /// load from missing the processor cache three times per session.
    Category* sessionCategory(std::int32_t gid);
    /// As sessionCategory, for the reference in slot `tree` of a session, which must name a category of that tree.
    Category* sessionCategoryIn(std::int32_t gid, std::size_t tree) {
        const CachedCategory& slot = m_cache[cacheIndex(gid)];
        return slot.gid == gid && slot.tree == static_cast<std::int32_t>(tree) ? slot.category
                                                                               : lookUpCategoryIn(gid, tree);
    }
    Category* lookUpCategoryIn(std::int32_t gid, std::size_t tree);
    void forgetCachedCategories() { m_cache.fill({-1, -1, nullptr}); }
    static std::size_t cacheIndex(std::int32_t gid) { return (static_cast<std::uint32_t>(gid) * 0x9E3779B1u) >> 22; }

    /// Applies the container records inside the record w stands on.
    void applyChildren(ZolMemWalker& w, bool containersOnly);

    ZolMem* m_buffer = nullptr;
    std::vector<ZolMemWalker*> m_enclosing; // walkers standing on the containers the walk is inside
    bool m_moveRefused = false;
    struct CachedCategory {
        std::int32_t gid;
        std::int32_t tree; // the index of its category system when cached; -1 when none
        Category* category;
    };
    // Room for a few hundred categories without many of them sharing a slot (16 KB).
    std::array<CachedCategory, 1024> m_cache;
};

} // namespace horvik::core
