#pragma once

#include "zarorv/device/disk/disk_types.hpp"

#include <cstdint>
#include <utility>

namespace zarorv::Disk {

// The part both driver roles share: the device's block size and what the driver may do.
class Driver {
public:
    virtual ~Driver() = default;
    // {minimum, maximum}; transfers go in blocks of the maximum.
    virtual std::pair<uint32_t, uint32_t> getBlockSizeBounds() const = 0;
    virtual Access getAccess() const = 0;

    // Added to every position before it is split into blocks.
    uint64_t offset = 0;
};

} // namespace zarorv::Disk
