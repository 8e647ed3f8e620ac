#pragma once

#include "zarorv/device/disk/read_driver.hpp"

namespace zarorv::Disk {

// Reads up to 127 sectors of the SD card at a time with a raw request written straight to the
// transport; the sectors come back one message each.
class DurnalDiskReadDriver : public ReadDriver {
public:
    static constexpr uint32_t maximumBlock = 0xFE00;

    std::pair<uint32_t, uint32_t> getBlockSizeBounds() const override;
    Access getAccess() const override;

protected:
    // Reads the SD card whatever the memory type. A message on the SD read network that is not a
    // sector, or that would overflow the request, fails it.
    std::optional<uint64_t> readLogicalDiskAligned(Communication& com, ReportFunction report, uint64_t pos,
                                                   uint8_t* into, uint64_t amount, std::chrono::milliseconds timeout,
                                                   MemoryType memType) override;
};

} // namespace zarorv::Disk
