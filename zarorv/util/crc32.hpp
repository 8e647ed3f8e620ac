#pragma once

#include <cstdint>

namespace zarorv {

// The CRC-32 of IEEE 802.3 and zlib (reflected polynomial 0xEDB88320).
class CRC32 {
public:
    // Continues `crc` (0 to start) over `count` bytes, so chained calls give the CRC of the
    // concatenation. A count of 0 or less leaves the CRC as it is.
    static std::uint32_t update(std::uint32_t crc, const std::uint8_t* bytes, int count);
};

} // namespace zarorv
