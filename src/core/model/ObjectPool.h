#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace horvik::core {

/// Fixed-size blocks carved from large chunks, with a free list. A database holds up to millions of sessions;
/// taking them from a pool instead of one heap allocation each makes loading cheaper and the objects denser.
/// Freed blocks are reused by the next objects; the chunks are kept for the rest of the run.
template <std::size_t BlockSize, std::size_t BlocksPerChunk = 4096> class ObjectPool {
public:
    void* allocate() {
        if (m_free == nullptr) {
            grow();
        }
        Node* n = m_free;
        m_free = n->next;
        return n;
    }

    void release(void* p) {
        auto* n = static_cast<Node*>(p);
        n->next = m_free;
        m_free = n;
    }

    /// The pool of the calling thread (the document lives on one thread).
    static ObjectPool& local() {
        static thread_local ObjectPool pool;
        return pool;
    }

private:
    union Node {
        Node* next;
        alignas(std::max_align_t) unsigned char bytes[BlockSize];
    };

    void grow() {
        m_chunks.push_back(std::make_unique<Node[]>(BlocksPerChunk));
        Node* chunk = m_chunks.back().get();
        // Hand the blocks out in address order.
        for (std::size_t i = BlocksPerChunk; i-- > 0;) {
            chunk[i].next = m_free;
            m_free = &chunk[i];
        }
    }

    Node* m_free = nullptr;
    std::vector<std::unique_ptr<Node[]>> m_chunks;
};

} // namespace horvik::core
