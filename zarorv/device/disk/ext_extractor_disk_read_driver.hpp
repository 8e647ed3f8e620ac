#pragma once

#include "zarorv/device/disk/read_driver.hpp"

namespace zarorv::Disk {

// Reads up to 256 KiB of the SD card at a time with the extended disk read, whose bytes come back
// on the disk data network.
class ExtExtractorDiskReadDriver : public ReadDriver {
public:
    static constexpr uint32_t maximumBlock = 0x40000;
    static constexpr int attempts = 4;

    std::pair<uint32_t, uint32_t> getBlockSizeBounds() const override;
    Access getAccess() const override;

protected:
    // Up to four attempts, each with the whole time budget.
    std::optional<uint64_t> readLogicalDiskAligned(Communication& com, ReportFunction report, uint64_t pos,
                                                   uint8_t* into, uint64_t amount, std::chrono::milliseconds timeout,
                                                   MemoryType memType) override;

private:
    std::optional<uint64_t> attemptReadLogicalDiskAligned(Communication& com, uint64_t pos, uint8_t* into,
                                                          uint64_t amount, std::chrono::milliseconds timeout);
};

} // namespace zarorv::Disk
