/*
 * Reads and writes 32-bit integers and doubles as little-endian bytes one at a time, so the result
 * depends neither on the host's byte order nor on the pointer's alignment; the signed and double
 * forms reuse the unsigned 32-bit routines.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// Little-endian access to the int32, uint32 and double fields of records and settings streams.
namespace horvik::core::bytes {

inline std::uint32_t getU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int32_t getI32(const std::uint8_t* p) {
    // The bits are kept as they are: FF FF FF FF reads as -1.
    return static_cast<std::int32_t>(getU32(p));
}

inline void putU32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}
inline void putI32(std::uint8_t* p, std::int32_t v) {
    putU32(p, static_cast<std::uint32_t>(v));
}

inline double getDouble(const std::uint8_t* p) {
    // The first four bytes hold the low half of the bits, in the same order putDouble writes them.
    const std::uint64_t bits =
        static_cast<std::uint64_t>(getU32(p)) | (static_cast<std::uint64_t>(getU32(p + 4)) << 32);
    return std::bit_cast<double>(bits);
}
inline void putDouble(std::uint8_t* p, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    putU32(p, static_cast<std::uint32_t>(bits));
    putU32(p + 4, static_cast<std::uint32_t>(bits >> 32));
}

} // namespace horvik::core::bytes
