#pragma once

#include <cstdint>

namespace horvik::core {

class AdvTimerFile;
class GidObj;

/// Base of every persistent object: an identity (gid) unique within its document, and the deleted mark of
/// an object that is kept for undo.
class GidObj {
public:
    enum class Kind : std::uint8_t { CatSys, Category, Period, Plan };

    GidObj(AdvTimerFile& document, Kind kind) : m_document(&document), m_kind(kind) {}
    GidObj(const GidObj&) = delete;
    GidObj& operator=(const GidObj&) = delete;
    virtual ~GidObj() { m_gid = -1; }

    std::int32_t gid() const { return m_gid; }
    void setGid(std::int32_t gid) { m_gid = gid; }
    bool deleted() const { return m_deleted; }
    Kind kind() const { return m_kind; }
    AdvTimerFile& document() const { return *m_document; }

    /// Sets the deleted mark; subclasses also leave the document's live lists.
    virtual void markDeleted() { m_deleted = true; }
    /// Makes the gid one that is never drawn again (a category retires its whole subtree).
    virtual void retireGid();
    /// Clears the deleted mark; subclasses rejoin their lists.
    virtual void restore() { m_deleted = false; }
    /// A merged record deleted this object: redirect later records about it. Returns whether it did.
    virtual bool redirectOnMerge() { return false; }
    /// Which object receives a merged record about this one (none: the record is dropped).
    virtual GidObj* mergeTarget(std::uint32_t recordTag, std::uint32_t fieldTag) {
        (void)recordTag;
        (void)fieldTag;
        return nullptr;
    }

private:
    AdvTimerFile* m_document;
    std::int32_t m_gid = -1;
    Kind m_kind;
    bool m_deleted = false;
};

} // namespace horvik::core
