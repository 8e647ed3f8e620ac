#pragma once

#include "zarorv/device/disk/read_driver.hpp"
#include "zarorv/device/disk/write_driver.hpp"

namespace zarorv::Disk {

// Reads and writes 512-byte sectors of either memory with the device's memory commands.
class OrvMemoryDiskDriver : public ReadDriver, public WriteDriver {
public:
    std::pair<uint32_t, uint32_t> getBlockSizeBounds() const override;
    Access getAccess() const override;

protected:
    // No answer reads 0 bytes; an answer of the wrong kind reports 0x3104.
    std::optional<uint64_t> readLogicalDiskAligned(Communication& com, ReportFunction report, uint64_t pos,
                                                   uint8_t* into, uint64_t amount, std::chrono::milliseconds timeout,
                                                   MemoryType memType) override;
    std::optional<uint64_t> writeLogicalDiskAligned(Communication& com, ReportFunction report, uint64_t pos,
                                                    const uint8_t* from, uint64_t amount,
                                                    std::chrono::milliseconds timeout, MemoryType memType) override;
};

} // namespace zarorv::Disk
