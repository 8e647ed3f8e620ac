#pragma once

#include <cstdint>
#include <vector>

namespace zar::core {

// A device's storage disks: how they form one logical disk and a record per physical disk.
struct disk_details {
    struct disk {
        bool present = false;
        bool initialized = false;
        // Takes part in the logical disk and in a format.
        bool enabled = false;
        std::uint64_t sectors = 0;
        std::uint32_t bytes_per_sector = 0;

        bool operator==(const disk&) const = default;
    };

    std::uint8_t layout = 0;
    // Nonzero asks for a full format rather than a quick one.
    std::uint8_t full_format = 0;
    std::vector<disk> disks;

    bool operator==(const disk_details&) const = default;
};

} // namespace zar::core
