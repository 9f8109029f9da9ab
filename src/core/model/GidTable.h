#pragma once

#include <cstdint>
#include <vector>

namespace horvik::core {

/// Open-addressing hash table from int32 gids (never -1 or -2) to values. Loading a database registers every
/// object, so this must stay cheap per entry: no allocation per insert, linear probing, tombstones on erase.
/// A key and its value share one slot, so a lookup or insert at a random gid misses the cache once, not twice.
template <typename V> class GidTable {
public:
    static constexpr std::int32_t kEmpty = -1;
    static constexpr std::int32_t kTomb = -2;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    void clear() {
        m_slots.clear();
        m_size = 0;
        m_used = 0;
    }

    void reserve(std::size_t n) {
        std::size_t cap = 16;
        while (cap * 7 / 10 < n) {
            cap *= 2;
        }
        if (cap > m_slots.size()) {
            rehash(cap);
        }
    }

    /// Inserts only when the key is new (one probe where find-then-insert takes two); returns whether it did.
    bool insertNew(std::int32_t key, V value) {
        makeRoom();
        bool found = false;
        const std::size_t i = probe(key, found);
        if (found) {
            return false;
        }
        place(i, key, value);
        return true;
    }

    /// Inserts or overwrites; returns true when the key was new.
    bool insert(std::int32_t key, V value) {
        makeRoom();
        bool found = false;
        const std::size_t i = probe(key, found);
        if (found) {
            m_slots[i].value = value;
            return false;
        }
        place(i, key, value);
        return true;
    }

    const V* find(std::int32_t key) const {
        const std::size_t i = indexOf(key);
        return i == SIZE_MAX ? nullptr : &m_slots[i].value;
    }
    V* find(std::int32_t key) {
        const std::size_t i = indexOf(key);
        return i == SIZE_MAX ? nullptr : &m_slots[i].value;
    }
    bool contains(std::int32_t key) const { return indexOf(key) != SIZE_MAX; }

    /// Asks the processor to fetch the slot where a lookup or insert of key starts, ahead of the call.
    void prefetch(std::int32_t key) const {
        if (!m_slots.empty() && key >= 0) {
            __builtin_prefetch(&m_slots[slot(key)], 1);
        }
    }

    bool erase(std::int32_t key) {
        const std::size_t i = indexOf(key);
        if (i == SIZE_MAX) {
            return false;
        }
        m_slots[i] = {kTomb, V{}};
        --m_size;
        return true;
    }

    /// Calls f(key, value) for every entry, in no particular order.
    template <typename F> void forEach(F&& f) const {
        for (const Slot& s : m_slots) {
            if (s.key >= 0) {
                f(s.key, s.value);
            }
        }
    }

    std::vector<std::int32_t> keys() const {
        std::vector<std::int32_t> out;
        out.reserve(m_size);
        forEach([&](std::int32_t k, const V&) { out.push_back(k); });
        return out;
    }

private:
    void makeRoom() {
        if ((m_used + 1) * 10 > m_slots.size() * 7) {
            rehash(m_slots.empty() ? 16 : (m_size + 1) * 10 > m_slots.size() * 5 ? m_slots.size() * 2 : m_slots.size());
        }
    }

    // The slot holding key (found) or where it would go: the first tombstone passed, else the empty slot.
    std::size_t probe(std::int32_t key, bool& found) const {
        std::size_t i = slot(key);
        std::size_t tomb = SIZE_MAX;
        while (m_slots[i].key != kEmpty) {
            if (m_slots[i].key == key) {
                found = true;
                return i;
            }
            if (m_slots[i].key == kTomb && tomb == SIZE_MAX) {
                tomb = i;
            }
            i = (i + 1) & (m_slots.size() - 1);
        }
        found = false;
        return tomb != SIZE_MAX ? tomb : i;
    }

    void place(std::size_t i, std::int32_t key, V value) {
        if (m_slots[i].key == kEmpty) {
            ++m_used;
        }
        m_slots[i] = {key, value};
        ++m_size;
    }

    std::size_t slot(std::int32_t key) const {
        // Fibonacci hashing spreads both random and sequential gids.
        const std::uint64_t h = static_cast<std::uint64_t>(static_cast<std::uint32_t>(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> 32) & (m_slots.size() - 1);
    }

    std::size_t indexOf(std::int32_t key) const {
        if (m_slots.empty() || key < 0) {
            return SIZE_MAX;
        }
        std::size_t i = slot(key);
        while (m_slots[i].key != kEmpty) {
            if (m_slots[i].key == key) {
                return i;
            }
            i = (i + 1) & (m_slots.size() - 1);
        }
        return SIZE_MAX;
    }

    void rehash(std::size_t capacity) {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(capacity, Slot{kEmpty, V{}});
        m_size = 0;
        m_used = 0;
        for (const Slot& s : old) {
            if (s.key >= 0) {
                std::size_t j = slot(s.key);
                while (m_slots[j].key != kEmpty) {
                    j = (j + 1) & (capacity - 1);
                }
                m_slots[j] = s;
                ++m_size;
                ++m_used;
            }
        }
    }

    struct Slot {
        std::int32_t key;
        V value;
    };
    std::vector<Slot> m_slots;
    std::size_t m_size = 0; // live entries
    std::size_t m_used = 0; // live entries plus tombstones
};

/// A set of gids on the same table.
class GidSet {
public:
    bool insert(std::int32_t gid) { return m_table.insert(gid, 1); }
    bool contains(std::int32_t gid) const { return m_table.contains(gid); }
    bool erase(std::int32_t gid) { return m_table.erase(gid); }
    void clear() { m_table.clear(); }
    std::size_t size() const { return m_table.size(); }
    void reserve(std::size_t n) { m_table.reserve(n); }

private:
    GidTable<std::uint8_t> m_table;
};

} // namespace horvik::core
