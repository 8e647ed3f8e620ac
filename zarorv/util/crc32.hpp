#pragma once

#include <cstdint>

namespace zarorv {

// The CRC-32 of IEEE 802.3 (reflected, polynomial 0xEDB88320).
class CRC32 {
public:
    // Continues `crc` (0 to start) over `count` bytes, so chained calls give the CRC of the
    // concatenation. A count of zero or less leaves `crc` as it is.
    static uint32_t update(uint32_t crc, const uint8_t* bytes, int count);
};

} // namespace zarorv
