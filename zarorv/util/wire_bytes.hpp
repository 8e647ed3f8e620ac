/*
 * Converts integers to and from little-endian bytes by shifting, so the result depends on neither
 * host byte order nor pointer alignment. Loads and stores take bare pointers and check no bounds;
 * callers can test a range with holds first. Wider forms are built from narrower ones, low half
 * first.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Little-endian access to wire bytes: device packets, settings blocks and firmware files.
namespace zarorv::wire {

using Bytes = std::span<const uint8_t>;

inline uint16_t loadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t loadU32(const uint8_t* p)
{
    // Each byte is widened before shifting, since a promoted int would overflow at p[3] << 24 once
    // p[3] reaches 0x80.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

inline uint64_t loadU64(const uint8_t* p)
{
    return loadU32(p) | (uint64_t{loadU32(p + 4)} << 32);
}

inline void storeU16(uint8_t* p, uint16_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

inline void storeU32(uint8_t* p, uint32_t value)
{
    storeU16(p, static_cast<uint16_t>(value));
    storeU16(p + 2, static_cast<uint16_t>(value >> 16));
}

// True when `count` bytes from `offset` on lie inside `bytes`.
inline bool holds(Bytes bytes, size_t offset, size_t count)
{
    // Subtracting avoids the wraparound offset + count could hit; the first test keeps the
    // subtraction from underflowing. With 8 bytes, offset 6 and count 2 pass, count 3 fails.
    return offset <= bytes.size() && count <= bytes.size() - offset;
}

inline void appendU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void appendU32(std::vector<uint8_t>& out, uint32_t value)
{
    // Low half first: 0x11223344 is appended as 44 33 22 11.
    appendU16(out, static_cast<uint16_t>(value));
    appendU16(out, static_cast<uint16_t>(value >> 16));
}

inline void appendU64(std::vector<uint8_t>& out, uint64_t value)
{
    appendU32(out, static_cast<uint32_t>(value));
    appendU32(out, static_cast<uint32_t>(value >> 32));
}

} // namespace zarorv::wire
