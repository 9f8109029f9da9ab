#include "core/model/SessionArena.h"

#include "core/model/Period.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define HORVIK_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define HORVIK_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define HORVIK_POISON(p, n) ((void)(p), (void)(n))
#define HORVIK_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace horvik::core {

namespace {

// A slot is a session rounded up to its alignment; a block holds enough of them to stay well clear of one
// allocation per session while wasting little on a small database.
constexpr std::size_t kSlot = (sizeof(Period) + alignof(Period) - 1) / alignof(Period) * alignof(Period);
constexpr std::size_t kSlotsPerBlock = 8192;
constexpr std::size_t kBlockBytes = kSlot * kSlotsPerBlock;

// Blocks of cleared arenas, kept for the next load: a document that is loaded again (a reload after another copy
// saved, opening the next file) writes its sessions into pages the process already has instead of taking every
// page fresh from the system. Bounded, so a closed large database does not keep all its memory.
class SpareBlocks {
public:
    std::byte* take() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_blocks.empty()) {
            return nullptr;
        }
        std::byte* b = m_blocks.back();
        m_blocks.pop_back();
        return b;
    }
    bool give(std::byte* b) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_blocks.size() >= kMaxSpareBytes / kBlockBytes) {
            return false;
        }
        m_blocks.push_back(b);
        return true;
    }

private:
    static constexpr std::size_t kMaxSpareBytes = std::size_t{64} << 20;
    std::mutex m_mutex;
    std::vector<std::byte*> m_blocks;
};

// Never destroyed: a document that outlives the other statics may still hand its blocks back at exit.
SpareBlocks& spareBlocks() {
    static auto* spares = new SpareBlocks;
    return *spares;
}

} // namespace

SessionArena::~SessionArena() {
    clear();
}

void SessionArena::addBlock() {
    std::byte* slots = spareBlocks().take();
    if (slots == nullptr) {
        slots = static_cast<std::byte*>(::operator new(kBlockBytes, std::align_val_t(alignof(Period))));
        HORVIK_POISON(slots, kBlockBytes);
    }
    m_blocks.push_back({slots, {}});
    m_blocks.back().alive.reserve(kSlotsPerBlock);
    const std::size_t index = m_blocks.size() - 1;
    const auto at =
        std::upper_bound(m_byAddress.begin(), m_byAddress.end(), index, [this](std::size_t a, std::size_t b) {
            return std::less<const std::byte*>()(m_blocks[a].slots, m_blocks[b].slots);
        });
    m_byAddress.insert(at, index);
}

Period* SessionArena::make(AdvTimerFile& document) {
    if (m_blocks.empty() || m_blocks.back().alive.size() == kSlotsPerBlock) {
        addBlock();
    }
    Block& block = m_blocks.back();
    std::byte* slot = block.slots + block.alive.size() * kSlot;
    HORVIK_UNPOISON(slot, kSlot);
    auto* session = new (slot) Period(document);
    block.alive.push_back(1);
    ++m_live;
    return session;
}

const SessionArena::Block* SessionArena::blockOf(const void* p) const {
    const auto* b = static_cast<const std::byte*>(p);
    const std::less<const std::byte*> before;
    // The last block starting at or before p.
    auto it = std::upper_bound(m_byAddress.begin(), m_byAddress.end(), b,
                               [&](const std::byte* x, std::size_t i) { return before(x, m_blocks[i].slots); });
    if (it == m_byAddress.begin()) {
        return nullptr;
    }
    const Block& block = m_blocks[*(it - 1)];
    return before(b, block.slots + kBlockBytes) ? &block : nullptr;
}

SessionArena::Block* SessionArena::blockOf(const void* p) {
    return const_cast<Block*>(static_cast<const SessionArena*>(this)->blockOf(p));
}

bool SessionArena::owns(const GidObj* object) const {
    return !m_blocks.empty() && blockOf(object) != nullptr;
}

void SessionArena::release(Period* session) {
    Block* block = blockOf(session);
    assert(block != nullptr && "release of a session the arena does not hold");
    const auto index = static_cast<std::size_t>(reinterpret_cast<std::byte*>(session) - block->slots) / kSlot;
    assert(index < block->alive.size() && block->alive[index] != 0 && "session released twice");
    session->~Period();
    HORVIK_POISON(session, kSlot);
    block->alive[index] = 0;
    --m_live;
}

void SessionArena::clear() {
    for (Block& block : m_blocks) {
        for (std::size_t i = 0; i < block.alive.size(); ++i) {
            if (block.alive[i] != 0) {
                std::launder(reinterpret_cast<Period*>(block.slots + i * kSlot))->~Period();
            }
        }
        HORVIK_POISON(block.slots, kBlockBytes);
        if (!spareBlocks().give(block.slots)) {
            HORVIK_UNPOISON(block.slots, kBlockBytes);
            ::operator delete(block.slots, std::align_val_t(alignof(Period)));
        }
    }
    m_blocks.clear();
    m_byAddress.clear();
    m_live = 0;
}

} // namespace horvik::core
