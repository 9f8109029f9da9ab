#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace horvik::core {

/// Reads the binary settings stream. A read past the end copies nothing but still moves the position past
/// the end, which the caller detects with pastEnd(): a short (older) file keeps its defaults.
class SettingsReader {
public:
    explicit SettingsReader(std::string_view bytes) : m_bytes(bytes) {}

    /// Copies n bytes into out when they are all there; always advances by n.
    bool readBytes(void* out, std::size_t n);
    /// Returns false (leaving value alone) when the stream ends first.
    bool readInt32(std::int32_t& value);
    bool readDouble(double& value);
    bool readByte(std::uint8_t& value);
    /// int32 length n (0..5000, else "String size is " + n), then n bytes; the text ends at the first zero.
    bool readString(std::string& value);

    std::size_t position() const { return m_pos; }
    bool pastEnd() const { return m_pos > m_bytes.size(); }

private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

/// Writes the binary settings stream.
class SettingsWriter {
public:
    void writeBytes(const void* p, std::size_t n);
    void writeInt32(std::int32_t value);
    void writeDouble(double value);
    void writeByte(std::uint8_t value);
    /// The length (characters + 1), the characters and a zero byte; longer texts are cut to 4999 bytes so the
    /// file stays readable.
    void writeString(std::string_view value);

    const std::string& bytes() const { return m_out; }

private:
    std::string m_out;
};

constexpr std::int32_t kMaxSettingsString = 5000;

} // namespace horvik::core
