#pragma once

#include "zarorv/util/wire_bytes.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zarorv {

// One disk of a device.
struct DiskInfo {
    bool present = false;     // fitted
    bool initialized = false; // reports its geometry
    bool enabled = false;     // part of the logical disk
    uint64_t sectors = 0;
    uint32_t bytesPerSector = 0;

    bool operator==(const DiskInfo&) const = default;
};

// How a device's disks form its logical disk.
struct DiskDetails {
    uint8_t layout = 0; // 0 spanned, 1 RAID0
    bool fullFormat = false;
    std::vector<DiskInfo> disks; // in disk order

    bool operator==(const DiskDetails&) const = default;
};

// The disk details record of the disk commands: 184 bytes with room for twelve disks.
struct DiskDetailsRecord {
    static constexpr size_t size = 184;
    static constexpr size_t maximumDisks = 12;

    // Disks past the twelfth are left out.
    static std::vector<uint8_t> encode(const DiskDetails& details);
    // The first `diskCount` entries; empty for a record too short or more disks than it holds.
    static std::optional<DiskDetails> decode(wire::Bytes record, size_t diskCount);
};

} // namespace zarorv
