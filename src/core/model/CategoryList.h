#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace horvik::core {

class Category;

/// The categories of a session or to-do item, one per category system. Held inline for up to four systems,
/// so that loading a million sessions does not cost a million extra allocations; the inline room and the
/// pointer to a larger array share their bytes, since a list uses one or the other.
class CategoryList {
public:
    static constexpr std::size_t kInline = 4;

    CategoryList() : m_inline{} {}
    CategoryList(const CategoryList& o) : m_inline{} { assign(o.begin(), o.end()); }
    ~CategoryList() {
        if (onHeap()) {
            delete[] m_heap;
        }
    }
    CategoryList& operator=(const CategoryList& o) {
        if (this != &o) {
            m_size = 0;
            assign(o.begin(), o.end());
        }
        return *this;
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    Category** begin() { return data(); }
    Category** end() { return data() + m_size; }
    Category* const* begin() const { return data(); }
    Category* const* end() const { return data() + m_size; }
    Category*& operator[](std::size_t i) { return data()[i]; }
    Category* operator[](std::size_t i) const { return data()[i]; }

    void clear() { m_size = 0; }
    /// Replaces the contents with the first n (at most kInline) of `from`: a copy of fixed size, which the
    /// compiler turns into a few moves, for the load's sessions. Every list has room for kInline categories.
    void assign(const std::array<Category*, kInline>& from, std::size_t n) {
        assert(n <= kInline && "more categories than fit inline");
        std::copy(from.begin(), from.end(), data());
        m_size = static_cast<decltype(m_size)>(n);
    }

    void push_back(Category* c) {
        if (m_size == capacity()) {
            grow(m_size * 2);
        }
        data()[m_size++] = c;
    }

    void resize(std::size_t n, Category* fill = nullptr) {
        if (n > capacity()) {
            grow(n);
        }
        for (std::size_t i = m_size; i < n; ++i) {
            data()[i] = fill;
        }
        m_size = static_cast<std::uint32_t>(n);
    }

    bool operator==(const CategoryList& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

private:
    bool onHeap() const { return m_capacity > kInline; }
    std::size_t capacity() const { return m_capacity; }
    Category** data() { return onHeap() ? m_heap : m_inline; }
    Category* const* data() const { return onHeap() ? m_heap : m_inline; }

    void grow(std::size_t n) {
        auto* heap = new Category*[n]();
        std::copy(begin(), end(), heap);
        if (onHeap()) {
            delete[] m_heap;
        }
        m_heap = heap;
        m_capacity = static_cast<std::uint32_t>(n);
    }

    void assign(Category* const* b, Category* const* e) {
        for (; b != e; ++b) {
            push_back(*b);
        }
    }

    union {
        Category* m_inline[kInline];
        Category** m_heap;
    };
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = kInline;
};

} // namespace horvik::core
