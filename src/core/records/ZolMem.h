#pragma once

#include "core/records/Block.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace horvik::core {

/// Record writer: a block that always holds one complete container record (length, tag, children).
/// Children may themselves be built in place between beginContainer and endContainer.
class ZolMem {
public:
    explicit ZolMem(std::uint32_t tag);
    virtual ~ZolMem() = default;
    ZolMem(const ZolMem&) = default;
    ZolMem& operator=(const ZolMem&) = default;

    /// Back to one empty container.
    void reset();

    /// Appends a complete record (8-byte header and payload).
    void appendRecord(const std::uint8_t* record, std::size_t n);
    void appendRecord(const ZolMem& child) { appendRecord(child.data(), child.size()); }
    void appendRaw(const void* payload, std::size_t n, std::uint32_t tag);
    void appendInt(std::int32_t value, std::uint32_t tag);
    void appendDouble(double value, std::uint32_t tag);
    void appendText(std::string_view text, std::uint32_t tag);

    /// Opens a child container; fields appended until endContainer go inside it. Nests.
    void beginContainer(std::uint32_t tag);
    void endContainer();

    std::uint32_t tag() const { return m_tag; }
    std::uint8_t* payload() { return m_block.data() + 8; }
    const std::uint8_t* payload() const { return m_block.data() + 8; }
    std::size_t payloadSize() const;
    bool empty() const { return payloadSize() == 0; }
    /// Resizes to n payload bytes (so they can be read straight into payload()) and sets the length field.
    void setPayloadSize(std::size_t n);
    /// Adds delta to the length field of the record at offset.
    void adjustLengthAt(std::size_t offset, std::int64_t delta);

    /// The whole record, header included.
    const std::uint8_t* data() const { return m_block.data(); }
    std::uint8_t* data() { return m_block.data(); }
    std::size_t size() const { return m_block.size(); }
    Block& block() { return m_block; }
    const Block& block() const { return m_block; }

protected:
    /// Called on every append; the journal uses it to know it must be persisted again.
    virtual void changed() {}

private:
    void appendHeader(std::size_t length, std::uint32_t tag);
    void grow(std::size_t n);

    Block m_block;
    std::uint32_t m_tag;
    std::vector<std::size_t> m_open; // offsets of containers begun and not yet ended
};

/// The document's journal: the records of every change since the last save.
class SavingZolMem : public ZolMem {
public:
    SavingZolMem();

    std::int32_t baseSize() const { return m_baseSize; }
    void setBaseSize(std::int32_t v) { m_baseSize = v; }
    bool clean() const { return m_clean; }
    void setClean(bool v) { m_clean = v; }
    const std::string& path() const { return m_path; }
    void setPath(std::string p) { m_path = std::move(p); }

    void changed() override { m_clean = false; }

private:
    std::int32_t m_baseSize = 0;
    bool m_clean = true;
    std::string m_path;
};

} // namespace horvik::core
