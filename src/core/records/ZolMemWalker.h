#pragma once

#include "core/records/Bytes.h"
#include "core/records/RecordTags.h"
#include "core/records/ZolMem.h"
#include "core/util/Error.h"

#include <cstdint>
#include <string_view>

namespace horvik::core {

/// Reader over the records of a ZolMem. A walker stands on one record of one container level; every header
/// and payload is checked against the readable range before it is read, so a damaged buffer ends the walk or
/// throws, never reads outside the buffer.
class ZolMemWalker {
public:
    /// Top level: the single record at offset 0.
    static ZolMemWalker over(ZolMem& buffer);
    /// As over, but entering the root sees only the first prefixBytes bytes of its payload.
    static ZolMemWalker over(ZolMem& buffer, std::size_t prefixBytes);
    /// As over, but entering the root starts at payload offset skipBytes.
    static ZolMemWalker from(ZolMem& buffer, std::size_t skipBytes);

    bool valid() const { return m_valid; }
    /// True when the walk stopped exactly at the end of its range (no incomplete record behind it).
    bool atEnd() const { return m_current == m_end; }

    std::uint32_t tag() const {
        if (!m_valid) {
            throw Error();
        }
        return bytes::getU32(m_buffer->data() + m_current + 4);
    }
    std::size_t length() const {
        if (!m_valid) {
            throw Error();
        }
        return static_cast<std::size_t>(bytes::getI32(m_buffer->data() + m_current));
    }
    std::size_t payloadSize() const { return length() - 8; }
    std::size_t offset() const { return m_current; }
    /// Offset of the enclosing container, or -1 at the top level.
    std::int64_t containerOffset() const { return m_container; }

    ZolMemWalker enter() const;
    std::int32_t readInt() const;
    std::int32_t readGid() const {
        require(tags::kOwnGid);
        return readInt32Payload();
    }
    std::int32_t readRef() const {
        require(tags::kRef);
        return readInt32Payload();
    }
    double readDouble() const {
        require(tags::kDouble);
        if (payloadSize() != 8) {
            throw Error();
        }
        return bytes::getDouble(m_buffer->data() + m_current + 8);
    }
    /// The raw bytes up to the terminating zero; a text without one is an error.
    std::string_view readText() const;

    void writeRefInPlace(std::int32_t value);
    void writeGidInPlace(std::int32_t value);

    void next() {
        if (!m_valid) {
            return;
        }
        m_current += length();
        check();
    }
    /// Erases the current record from the buffer and returns its length. This walker's range shrinks and it
    /// stands on the record that followed; the caller lowers the enclosing containers' length fields.
    std::size_t removeCurrent();
    /// Lowers the end of the range by n (after a record inside it was removed by an inner walker).
    void shrinkEnd(std::size_t n);

private:
    ZolMemWalker(ZolMem& buffer, std::size_t current, std::int64_t container, std::size_t end, std::int64_t limit,
                 std::int64_t startOverride);
    void check() {
        m_valid = false;
        if (m_end > m_buffer->size() || m_current > m_end || m_end - m_current < 8) {
            return;
        }
        const std::int32_t len = bytes::getI32(m_buffer->data() + m_current);
        m_valid = len >= 8 && static_cast<std::size_t>(len) <= m_end - m_current;
    }
    void require(std::uint32_t kindBit) const {
        if (!m_valid || !tags::has(bytes::getU32(m_buffer->data() + m_current + 4), kindBit)) {
            throw Error();
        }
    }
    std::int32_t readInt32Payload() const {
        if (payloadSize() != 4) {
            throw Error();
        }
        return bytes::getI32(m_buffer->data() + m_current + 8);
    }

    ZolMem* m_buffer;
    std::size_t m_current;
    std::int64_t m_container;
    std::size_t m_end;            // one past the last readable byte
    std::int64_t m_limit;         // one past the last byte of a prefix walk, or -1
    std::int64_t m_startOverride; // payload offset where entering starts, or -1
    bool m_valid = false;
};

} // namespace horvik::core
