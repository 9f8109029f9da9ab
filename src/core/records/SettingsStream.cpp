/*
 * Encodes settings as little-endian int32, double, byte and length-prefixed, zero-terminated
 * string values. Every typed read goes through readBytes, whose position moves on even when the
 * stream is short, so pastEnd can flag the truncation once after a run of reads.
 */
#include "core/records/SettingsStream.h"

#include "core/records/Bytes.h"
#include "core/util/Error.h"

#include <cstring>

namespace horvik::core {

bool SettingsReader::readBytes(void* out, std::size_t n) {
    // The test m_pos <= size comes first, then a subtraction, so a position already past the end
    // or a huge n cannot wrap around.
    const bool fits = m_pos <= m_bytes.size() && n <= m_bytes.size() - m_pos;
    if (fits && n > 0) {
        std::memcpy(out, m_bytes.data() + m_pos, n);
    }
    m_pos += n;
    return fits;
}

bool SettingsReader::readInt32(std::int32_t& value) {
    std::uint8_t b[4];
    if (!readBytes(b, 4)) {
        return false;
    }
    value = bytes::getI32(b);
    return true;
}

bool SettingsReader::readDouble(double& value) {
    std::uint8_t b[8];
    if (!readBytes(b, 8)) {
        return false;
    }
    value = bytes::getDouble(b);
    return true;
}

bool SettingsReader::readByte(std::uint8_t& value) {
    return readBytes(&value, 1);
}

bool SettingsReader::readString(std::string& value) {
    std::int32_t n = 0;
    if (!readInt32(n)) {
        return false;
    }
    // A negative or oversized length means damaged data and throws, unlike a stream that is merely
    // short, which returns false.
    if (n < 0 || n > kMaxSettingsString) {
        throw Error("String size is " + std::to_string(n));
    }
    std::string buf(static_cast<std::size_t>(n), '\0');
    if (!readBytes(buf.data(), buf.size())) {
        return false;
    }
    // The writer's own terminating zero is removed here: length 4 with 'a', 'b', 'c', 0 yields
    // "abc".
    const auto zero = buf.find('\0');
    if (zero != std::string::npos) {
        buf.resize(zero);
    }
    value = std::move(buf);
    return true;
}

void SettingsWriter::writeBytes(const void* p, std::size_t n) {
    m_out.append(static_cast<const char*>(p), n);
}

void SettingsWriter::writeInt32(std::int32_t value) {
    std::uint8_t b[4];
    bytes::putI32(b, value);
    writeBytes(b, 4);
}

void SettingsWriter::writeDouble(double value) {
    std::uint8_t b[8];
    bytes::putDouble(b, value);
    writeBytes(b, 8);
}

void SettingsWriter::writeByte(std::uint8_t value) {
    writeBytes(&value, 1);
}

void SettingsWriter::writeString(std::string_view value) {
    // The length counts the terminating zero; texts are cut so the length stays within what readers accept.
    const auto limit = static_cast<std::size_t>(kMaxSettingsString) - 1;
    if (value.size() > limit) {
        value = value.substr(0, limit);
    }
    // An empty text writes length 1 and a single zero byte.
    writeInt32(static_cast<std::int32_t>(value.size() + 1));
    writeBytes(value.data(), value.size());
    writeByte(0);
}

} // namespace horvik::core
