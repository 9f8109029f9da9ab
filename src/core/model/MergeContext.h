#pragma once

#include "core/model/GidTable.h"

#include <cstdint>
#include <map>

namespace horvik::core {

/// What the document remembers while records of another copy, or its own journal, are applied on top of it:
/// which of its gids were given a new value because another copy took them, where the items of deleted
/// categories went, which gids are gone for good and which the file already used. A save's merge and a journal
/// replay fill it; a finished save clears it.
struct MergeContext {
    std::map<std::int32_t, std::int32_t> remap;    ///< this copy's gid -> the fresh gid it got on replay
    std::map<std::int32_t, std::int32_t> redirect; ///< deleted object -> where references to it go (-1: nowhere)
    GidSet retired;                                ///< gids of objects deleted for good
    GidSet fileGids;                               ///< gids the file has used
    bool replaying = false;                        ///< records are this copy's own, applied again

    void clear() {
        remap.clear();
        redirect.clear();
        retired.clear();
        fileGids.clear();
    }

    /// Marks records as this copy's own for as long as it lives, also when applying them throws.
    class Replay {
    public:
        explicit Replay(MergeContext& context) : m_context(context) { m_context.replaying = true; }
        ~Replay() { m_context.replaying = false; }
        Replay(const Replay&) = delete;
        Replay& operator=(const Replay&) = delete;

    private:
        MergeContext& m_context;
    };
};

} // namespace horvik::core
