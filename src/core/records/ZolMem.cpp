/*
 * Builds tagged records in one Block, each an int32 length that includes the 8-byte header, then a
 * uint32 tag. reset writes the root header, and every append first calls grow. grow raises the
 * root's length and that of each container still open by the bytes about to come, so the buffer is
 * a complete record after every call. Containers must be ended in reverse order of beginning.
 */
#include "core/records/ZolMem.h"

#include "core/records/Bytes.h"
#include "core/records/RecordTags.h"
#include "core/util/Error.h"

#include <cassert>
#include <limits>

namespace horvik::core {

ZolMem::ZolMem(std::uint32_t tag) : m_tag(tag) {
    reset();
}

void ZolMem::reset() {
    m_block.clear();
    m_open.clear();
    appendHeader(8, m_tag);
}

void ZolMem::appendHeader(std::size_t length, std::uint32_t tag) {
    std::uint8_t header[8];
    bytes::putI32(header, static_cast<std::int32_t>(length));
    bytes::putU32(header + 4, tag);
    m_block.append(header, 8);
}

std::size_t ZolMem::payloadSize() const {
    return static_cast<std::size_t>(bytes::getI32(m_block.data())) - 8;
}

void ZolMem::grow(std::size_t n) {
    // Keeps the total within int32 range, since lengths are stored as signed 32-bit fields.
    if (m_block.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - n) {
        throw Error("Record too large");
    }
    changed();
    adjustLengthAt(0, static_cast<std::int64_t>(n));
    // Example: root at 0 and a container open at 8, lengths 16 and 8. appendInt grows both by 12,
    // to 28 and 20, before the 12-byte field is written.
    for (std::size_t off : m_open) {
        adjustLengthAt(off, static_cast<std::int64_t>(n));
    }
}

void ZolMem::appendRecord(const std::uint8_t* record, std::size_t n) {
    grow(n);
    m_block.append(record, n);
}

void ZolMem::appendRaw(const void* payload, std::size_t n, std::uint32_t tag) {
    grow(n + 8);
    appendHeader(n + 8, tag);
    m_block.append(payload, n);
}

void ZolMem::appendInt(std::int32_t value, std::uint32_t tag) {
    std::uint8_t b[4];
    bytes::putI32(b, value);
    appendRaw(b, 4, tag);
}

void ZolMem::appendDouble(double value, std::uint32_t tag) {
    std::uint8_t b[8];
    bytes::putDouble(b, value);
    appendRaw(b, 8, tag);
}

void ZolMem::appendText(std::string_view text, std::uint32_t tag) {
    grow(text.size() + 9);
    appendHeader(text.size() + 9, tag);
    m_block.append(text.data(), text.size());
    const std::uint8_t zero = 0;
    m_block.append(&zero, 1);
}

void ZolMem::beginContainer(std::uint32_t tag) {
    assert(tags::has(tag, tags::kContainer) && "beginContainer needs a container tag");
    // The new header is counted in the outer containers before its offset is pushed, so it does
    // not count itself.
    grow(8);
    m_open.push_back(m_block.size());
    appendHeader(8, tag);
}

void ZolMem::endContainer() {
    assert(!m_open.empty() && "endContainer without beginContainer");
    m_open.pop_back();
}

void ZolMem::setPayloadSize(std::size_t n) {
    if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - 8) {
        throw Error("Record too large");
    }
    m_block.resize(n + 8);
    bytes::putI32(m_block.data(), static_cast<std::int32_t>(n + 8));
    m_open.clear();
}

void ZolMem::adjustLengthAt(std::size_t offset, std::int64_t delta) {
    if (offset + 8 > m_block.size()) {
        throw Error();
    }
    changed();
    std::uint8_t* p = m_block.data() + offset;
    bytes::putI32(p, static_cast<std::int32_t>(bytes::getI32(p) + delta));
}

SavingZolMem::SavingZolMem() : ZolMem(tags::kRoot) {}

} // namespace horvik::core
