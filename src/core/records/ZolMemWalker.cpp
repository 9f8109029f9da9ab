/*
 * Walks a ZolMem one container level at a time. Each walker holds a current offset and an end;
 * check marks it invalid when the header there does not fit. enter makes a child walker over a
 * container's payload. A prefix limit passes down to every nested level as an absolute offset,
 * while a start skip applies only to the first enter.
 */
#include "core/records/ZolMemWalker.h"

#include "core/records/Bytes.h"
#include "core/records/RecordTags.h"
#include "core/util/Error.h"

#include <algorithm>
#include <cstring>

namespace horvik::core {

ZolMemWalker::ZolMemWalker(ZolMem& buffer, std::size_t current, std::int64_t container, std::size_t end,
                           std::int64_t limit, std::int64_t startOverride)
    : m_buffer(&buffer), m_current(current), m_container(container), m_end(end), m_limit(limit),
      m_startOverride(startOverride) {
    check();
}

ZolMemWalker ZolMemWalker::over(ZolMem& buffer) {
    return {buffer, 0, -1, buffer.size(), -1, -1};
}

ZolMemWalker ZolMemWalker::over(ZolMem& buffer, std::size_t prefixBytes) {
    // The limit is absolute, and the root payload begins at offset 8, so 8 is added to
    // prefixBytes.
    return {buffer, 0, -1, buffer.size(), static_cast<std::int64_t>(prefixBytes + 8), -1};
}

ZolMemWalker ZolMemWalker::from(ZolMem& buffer, std::size_t skipBytes) {
    return {buffer, 0, -1, buffer.size(), -1, static_cast<std::int64_t>(skipBytes)};
}

ZolMemWalker ZolMemWalker::enter() const {
    require(tags::kContainer);
    const std::size_t containerEnd = m_current + length();
    std::size_t first = m_current + 8;
    if (m_startOverride >= 0) {
        first += static_cast<std::size_t>(m_startOverride);
    }
    std::size_t end = containerEnd;
    if (m_limit >= 0) {
        end = std::min(end, static_cast<std::size_t>(m_limit));
    }
    // Clamps the start so that a skip past the end lands on the end itself. A container of length
    // 100 at 0 with skip 200 gives first = 100, a walker that is invalid yet atEnd.
    first = std::min(first, std::max(end, m_current + 8));
    return {*m_buffer, first, static_cast<std::int64_t>(m_current), end, m_limit, -1};
}

std::int32_t ZolMemWalker::readInt() const {
    require(tags::kInt);
    return readInt32Payload();
}

std::string_view ZolMemWalker::readText() const {
    require(tags::kText);
    const auto* p = reinterpret_cast<const char*>(m_buffer->data() + m_current + 8);
    const std::size_t n = payloadSize();
    const void* zero = std::memchr(p, 0, n);
    if (zero == nullptr) {
        throw Error();
    }
    // The view points into the buffer and holds only until the buffer next changes.
    return {p, static_cast<std::size_t>(static_cast<const char*>(zero) - p)};
}

void ZolMemWalker::writeRefInPlace(std::int32_t value) {
    require(tags::kRef);
    if (payloadSize() != 4) {
        throw Error();
    }
    bytes::putI32(m_buffer->data() + m_current + 8, value);
}

void ZolMemWalker::writeGidInPlace(std::int32_t value) {
    require(tags::kOwnGid);
    if (payloadSize() != 4) {
        throw Error();
    }
    bytes::putI32(m_buffer->data() + m_current + 8, value);
}

std::size_t ZolMemWalker::removeCurrent() {
    const std::size_t n = length();
    m_buffer->block().erase(m_current, n);
    // Only this level's range shrinks; an outer walker needs shrinkEnd with the same n.
    m_end -= n;
    if (m_limit >= 0) {
        m_limit -= static_cast<std::int64_t>(n);
    }
    check();
    return n;
}

void ZolMemWalker::shrinkEnd(std::size_t n) {
    // Clamped so the end cannot wrap below zero.
    m_end -= std::min(n, m_end);
    if (m_limit >= 0) {
        m_limit -= static_cast<std::int64_t>(n);
    }
    check();
}

} // namespace horvik::core
