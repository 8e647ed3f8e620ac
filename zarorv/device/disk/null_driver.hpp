/*
 * Joins both driver interfaces in one object, which can therefore act as a device's reader and as
 * its writer. It overrides the public read and write entry points as well as the aligned hooks, so
 * a call through either interface lands here and not in the base versions, which split a request
 * into blocks, cache the last one and read partial blocks first.
 */
#pragma once

#include "zarorv/device/disk/read_driver.hpp"
#include "zarorv/device/disk/write_driver.hpp"

namespace zarorv::Disk {

// The drivers of a model without storage: every operation reports 0x2031 and does nothing.
class NullDriver : public ReadDriver, public WriteDriver {
public:
    std::pair<uint32_t, uint32_t> getBlockSizeBounds() const override;
    Access getAccess() const override;

    std::optional<uint64_t> readLogicalDisk(Communication& com, ReportFunction report, uint64_t pos, uint8_t* into,
                                            uint64_t amount, std::chrono::milliseconds timeout,
                                            MemoryType memType) override;
    std::optional<uint64_t> writeLogicalDisk(Communication& com, ReportFunction report, ReadDriver& reader,
                                             uint64_t pos, const uint8_t* from, uint64_t amount,
                                             std::chrono::milliseconds timeout, MemoryType memType) override;

protected:
    // Pure virtual in the two bases: without these overrides the class could not be instantiated.
    std::optional<uint64_t> readLogicalDiskAligned(Communication& com, ReportFunction report, uint64_t pos,
                                                   uint8_t* into, uint64_t amount, std::chrono::milliseconds timeout,
                                                   MemoryType memType) override;
    std::optional<uint64_t> writeLogicalDiskAligned(Communication& com, ReportFunction report, uint64_t pos,
                                                    const uint8_t* from, uint64_t amount,
                                                    std::chrono::milliseconds timeout, MemoryType memType) override;
};

} // namespace zarorv::Disk
