#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Little-endian fields as the device writes and reads them. The readers trust the caller to have
// checked the length.
namespace zar::devsim {

using byte_vector = std::vector<std::uint8_t>;
using byte_view = std::span<const std::uint8_t>;

inline void put_u16(byte_vector& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void put_u32(byte_vector& out, std::uint32_t value)
{
    put_u16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put_u16(out, static_cast<std::uint16_t>(value >> 16));
}

inline void put_u64(byte_vector& out, std::uint64_t value)
{
    put_u32(out, static_cast<std::uint32_t>(value & 0xFFFFFFFF));
    put_u32(out, static_cast<std::uint32_t>(value >> 32));
}

// Appends bytes one by one: g++ 12 at -O2 reports a false overread inside vector::insert of a span
// whose size it cannot bound.
inline void put_bytes(byte_vector& out, byte_view bytes)
{
    for (std::uint8_t b : bytes)
        out.push_back(b);
}

// The same fields written over bytes already there.
inline void set_u16(byte_vector& out, std::size_t offset, std::uint16_t value)
{
    out[offset] = static_cast<std::uint8_t>(value & 0xFF);
    out[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void set_u32(byte_vector& out, std::size_t offset, std::uint32_t value)
{
    set_u16(out, offset, static_cast<std::uint16_t>(value & 0xFFFF));
    set_u16(out, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

inline void set_u64(byte_vector& out, std::size_t offset, std::uint64_t value)
{
    set_u32(out, offset, static_cast<std::uint32_t>(value & 0xFFFFFFFF));
    set_u32(out, offset + 4, static_cast<std::uint32_t>(value >> 32));
}

inline std::uint16_t get_u16(byte_view bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline std::uint32_t get_u32(byte_view bytes, std::size_t offset)
{
    return get_u16(bytes, offset) | (static_cast<std::uint32_t>(get_u16(bytes, offset + 2)) << 16);
}

inline std::uint64_t get_u64(byte_view bytes, std::size_t offset)
{
    return get_u32(bytes, offset) | (static_cast<std::uint64_t>(get_u32(bytes, offset + 4)) << 32);
}

} // namespace zar::devsim
