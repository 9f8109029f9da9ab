/*
 * Owns a malloc'd byte buffer with separate size and capacity. append, resize and both copy paths
 * size it through allocate or reserveFor, which grows it by realloc in 4096-byte steps so the
 * existing bytes survive.
 */
#include "core/records/Block.h"

#include "core/util/Error.h"

#include <cstring>
#include <new>

namespace horvik::core {

namespace {
constexpr std::size_t kInitialCapacity = 1024;
constexpr std::size_t kGrowthStep = 4096;

std::uint8_t* allocate(std::size_t n) {
    auto* p = static_cast<std::uint8_t*>(std::malloc(n));
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}
} // namespace

Block::Block() : m_data(allocate(kInitialCapacity)), m_capacity(kInitialCapacity) {}

Block::Block(const Block& other)
    : m_data(allocate(other.m_capacity)), m_capacity(other.m_capacity), m_size(other.m_size) {
    if (m_size > 0) {
        std::memcpy(m_data.get(), other.m_data.get(), m_size);
    }
}

Block& Block::operator=(const Block& other) {
    if (this != &other) {
        // Building the copy first leaves this block untouched if the allocation throws.
        Block copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void Block::reserveFor(std::size_t n) {
    if (n <= m_capacity) {
        return;
    }
    // Rounds down to a multiple of 4096 and adds one step: n = 5000 gives 8192, and n = 4096 also
    // gives 8192.
    const std::size_t capacity = (n / kGrowthStep) * kGrowthStep + kGrowthStep;
    auto* p = static_cast<std::uint8_t*>(std::realloc(m_data.get(), capacity));
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    (void)m_data.release();
    m_data.reset(p);
    m_capacity = capacity;
}

void Block::append(const void* bytes, std::size_t n) {
    if (n == 0) {
        return;
    }
    reserveFor(m_size + n);
    std::memcpy(m_data.get() + m_size, bytes, n);
    m_size += n;
}

void Block::resize(std::size_t n) {
    reserveFor(n);
    m_size = n;
}

void Block::erase(std::size_t position, std::size_t n) {
    // Checked as a subtraction so that position + n cannot wrap around.
    if (position > m_size || n > m_size - position) {
        throw Error();
    }
    std::memmove(m_data.get() + position, m_data.get() + position + n, m_size - position - n);
    m_size -= n;
}

} // namespace horvik::core
