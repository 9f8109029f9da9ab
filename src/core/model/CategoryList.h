#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <memory>

namespace horvik::core {

class Category;

/// The categories of a session or to-do item, one per category system. Held inline for up to four systems,
/// so that loading a million sessions does not cost a million extra allocations.
class CategoryList {
public:
    static constexpr std::size_t kInline = 4;

    CategoryList() = default;
    CategoryList(const CategoryList& o) { assign(o.begin(), o.end()); }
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
        m_size = n;
    }

    bool operator==(const CategoryList& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

private:
    std::size_t capacity() const { return m_heap ? m_heapCapacity : kInline; }
    Category** data() { return m_heap ? m_heap.get() : m_inline; }
    Category* const* data() const { return m_heap ? m_heap.get() : m_inline; }

    void grow(std::size_t n) {
        auto heap = std::make_unique<Category*[]>(n);
        std::copy(begin(), end(), heap.get());
        m_heap = std::move(heap);
        m_heapCapacity = n;
    }

    void assign(Category* const* b, Category* const* e) {
        for (; b != e; ++b) {
            push_back(*b);
        }
    }

    Category* m_inline[kInline] = {};
    std::unique_ptr<Category*[]> m_heap;
    std::size_t m_heapCapacity = 0;
    std::size_t m_size = 0;
};

} // namespace horvik::core
