#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace zarorv::Disk {

inline constexpr uint64_t sectorSize = 512;

// The sector at `pos` when it starts one and its number fits the 32-bit field of the requests.
inline std::optional<uint32_t> sectorAt(uint64_t pos)
{
    if (pos % sectorSize != 0 || pos / sectorSize > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    return static_cast<uint32_t>(pos / sectorSize);
}

} // namespace zarorv::Disk
