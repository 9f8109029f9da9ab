#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace horvik::core {

/// Growable byte array. Capacity starts at 1024 and grows to (n rounded down to 4096) + 4096.
class Block {
public:
    Block();
    Block(const Block& other);
    Block& operator=(const Block& other);
    Block(Block&&) noexcept = default;
    Block& operator=(Block&&) noexcept = default;
    ~Block() = default;

    void append(const void* bytes, std::size_t n);
    /// Sets the size; grows the capacity when needed. New bytes are not initialised.
    void resize(std::size_t n);
    void clear() { m_size = 0; }
    /// Removes n bytes at position; a range past the end throws.
    void erase(std::size_t position, std::size_t n);

    std::uint8_t* data() { return m_data.get(); }
    const std::uint8_t* data() const { return m_data.get(); }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }

private:
    struct Free {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    void reserveFor(std::size_t n);

    std::unique_ptr<std::uint8_t, Free> m_data;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
};

} // namespace horvik::core
