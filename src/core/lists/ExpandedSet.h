#pragma once

#include <cstdint>
#include <set>

namespace horvik::core {

/// The categories shown expanded, by gid: one set per document, shared by every tree control of it, so a
/// category opened in one view is open in all of them and stays open across rebuilds. Never written to the
/// database; the settings store keeps it between runs. Gids of another database may linger without effect.
class ExpandedSet {
public:
    bool contains(std::int32_t gid) const { return m_gids.count(gid) != 0; }
    void insert(std::int32_t gid) { m_gids.insert(gid); }
    void erase(std::int32_t gid) { m_gids.erase(gid); }
    std::size_t size() const { return m_gids.size(); }

    /// For the settings store.
    const std::set<std::int32_t>& gids() const { return m_gids; }
    void assign(std::set<std::int32_t> gids) { m_gids = std::move(gids); }

private:
    std::set<std::int32_t> m_gids;
};

} // namespace horvik::core
