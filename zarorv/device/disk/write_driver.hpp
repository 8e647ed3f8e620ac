#pragma once

#include "zarorv/device/disk/driver.hpp"
#include "zarorv/device/disk/read_driver.hpp"
#include "zarorv/events/report_function.hpp"

#include <chrono>
#include <cstdint>
#include <optional>

namespace zarorv {
class Communication;
} // namespace zarorv

namespace zarorv::Disk {

// Writes a memory as a flat byte space. A block written only in part is first read whole through
// the device's read driver, whose cache every write then drops where it overlaps.
class WriteDriver : public virtual Driver {
public:
    // The bytes written, or empty when nothing was.
    virtual std::optional<uint64_t> writeLogicalDisk(Communication& com, ReportFunction report, ReadDriver& reader,
                                                     uint64_t pos, const uint8_t* from, uint64_t amount,
                                                     std::chrono::milliseconds timeout, MemoryType memType);

protected:
    // One aligned block of the maximum block size at an aligned position.
    virtual std::optional<uint64_t> writeLogicalDiskAligned(Communication& com, ReportFunction report, uint64_t pos,
                                                            const uint8_t* from, uint64_t amount,
                                                            std::chrono::milliseconds timeout, MemoryType memType) = 0;
};

} // namespace zarorv::Disk
