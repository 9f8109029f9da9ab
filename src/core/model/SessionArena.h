#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace horvik::core {

class AdvTimerFile;
class GidObj;
class Period;

/// The sessions a load reads, placed one after another in a few large blocks. A load then allocates nothing per
/// session, its sessions lie in file order for the passes that follow, and freeing them all at the next load is a
/// walk through the blocks instead of a million frees. A session freed on its own is destroyed in place and its
/// slot is never handed out again (under AddressSanitizer it is poisoned, so a stale pointer to it is reported).
/// The blocks of a cleared arena (up to 64 MB) are kept for the next one, so a reload reuses pages it already has.
class SessionArena {
public:
    SessionArena() = default;
    ~SessionArena();
    SessionArena(const SessionArena&) = delete;
    SessionArena& operator=(const SessionArena&) = delete;

    /// A new session in the next free slot.
    Period* make(AdvTimerFile& document);
    /// Whether object lies in one of this arena's blocks.
    bool owns(const GidObj* object) const;
    /// Destroys one session of this arena.
    void release(Period* session);
    /// Destroys every session still alive and frees the blocks.
    void clear();
    std::size_t liveCount() const { return m_live; }

private:
    struct Block {
        std::byte* slots;
        std::vector<std::uint8_t> alive; // one entry per slot handed out
    };
    Block* blockOf(const void* p);
    const Block* blockOf(const void* p) const;
    void addBlock();

    std::vector<Block> m_blocks;          // in the order they were made; the last one is being filled
    std::vector<std::size_t> m_byAddress; // indexes into m_blocks, sorted by address
    std::size_t m_live = 0;
};

} // namespace horvik::core
