#pragma once

#include "zarorv/util/wire_bytes.hpp"

#include <cstdint>

namespace zarorv::Bootloader {

// The bootloader requests' 32-bit fields: least significant byte first, no alignment assumed.
inline uint32_t readUInt32LE(const uint8_t* p)
{
    return wire::loadU32(p);
}

inline void writeUInt32LE(uint8_t* p, uint32_t value)
{
    wire::storeU32(p, value);
}

} // namespace zarorv::Bootloader
