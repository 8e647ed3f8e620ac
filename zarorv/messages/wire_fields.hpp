/*
 * Builds 32-bit and 64-bit fields out of the narrower helpers, low half first.
 */
#pragma once

#include "zarorv/link/wire_bytes.hpp"

#include <cstdint>
#include <vector>

// The wider little-endian fields of device replies and requests.
namespace zarorv::wire {

inline uint64_t loadU64(const uint8_t* p)
{
    // The high half is widened before the shift; shifting a 32-bit value by 32 would be undefined.
    return loadU32(p) | (uint64_t{loadU32(p + 4)} << 32);
}

inline void appendU32(std::vector<uint8_t>& out, uint32_t value)
{
    // 0x11223344 is appended as 44 33 22 11.
    appendU16(out, static_cast<uint16_t>(value));
    appendU16(out, static_cast<uint16_t>(value >> 16));
}

inline void appendU64(std::vector<uint8_t>& out, uint64_t value)
{
    appendU32(out, static_cast<uint32_t>(value));
    appendU32(out, static_cast<uint32_t>(value >> 32));
}

} // namespace zarorv::wire
