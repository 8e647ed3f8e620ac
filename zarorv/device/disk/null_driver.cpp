/*
 * Serves as a disk driver for both reading and writing that refuses every transfer. Its transfer
 * methods all go through one helper, which reports DiskNotSupported and returns no value, leaving
 * the connection and the buffers untouched.
 */
#include "zarorv/device/disk/null_driver.hpp"

#include "zarorv/device/disk/sector.hpp"

namespace zarorv::Disk {
namespace {

std::optional<uint64_t> unsupported(const ReportFunction& report)
{
    // The empty result that follows marks a refusal, which a count of 0 would not distinguish from
    // a transfer that moved nothing.
    report(APIEvent::Type::DiskNotSupported, APIEvent::Severity::Error);
    return std::nullopt;
}

} // namespace

std::pair<uint32_t, uint32_t> NullDriver::getBlockSizeBounds() const
{
    // A real sector size although nothing is transferred: forEachBlock divides by the block size
    // it is given, so zero would not do.
    return {sectorSize, sectorSize};
}

Access NullDriver::getAccess() const
{
    return Access::None;
}

// Refusing the whole read here, before any split into blocks, gives one error event per call.
std::optional<uint64_t> NullDriver::readLogicalDisk(Communication&, ReportFunction report, uint64_t, uint8_t*, uint64_t,
                                                    std::chrono::milliseconds, MemoryType)
{
    return unsupported(report);
}

std::optional<uint64_t> NullDriver::writeLogicalDisk(Communication&, ReportFunction report, ReadDriver&, uint64_t,
                                                     const uint8_t*, uint64_t, std::chrono::milliseconds, MemoryType)
{
    return unsupported(report);
}

std::optional<uint64_t> NullDriver::readLogicalDiskAligned(Communication&, ReportFunction report, uint64_t, uint8_t*,
                                                           uint64_t, std::chrono::milliseconds, MemoryType)
{
    return unsupported(report);
}

std::optional<uint64_t> NullDriver::writeLogicalDiskAligned(Communication&, ReportFunction report, uint64_t,
                                                            const uint8_t*, uint64_t, std::chrono::milliseconds,
                                                            MemoryType)
{
    return unsupported(report);
}

} // namespace zarorv::Disk
