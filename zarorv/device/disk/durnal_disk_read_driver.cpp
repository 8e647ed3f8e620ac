/*
 * Reads a run of SD card sectors with one raw request and joins the replies in the caller's
 * buffer. The request is checked and built first, then collectReply is given a callback that sends
 * it and another that copies each message behind the previous one. The result is all or nothing,
 * though a failed read may leave part of the buffer overwritten.
 */
#include "zarorv/device/disk/durnal_disk_read_driver.hpp"

#include "zarorv/device/disk/reply_collector.hpp"
#include "zarorv/device/disk/sector.hpp"
#include "zarorv/link/communication.hpp"
#include "zarorv/messages/memory_messages.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>

namespace zarorv::Disk {
namespace {

constexpr uint8_t rawSDRead = 0x51;

} // namespace

std::pair<uint32_t, uint32_t> DurnalDiskReadDriver::getBlockSizeBounds() const
{
    return {sectorSize, maximumBlock};
}

Access DurnalDiskReadDriver::getAccess() const
{
    return Access::ReadOnly;
}

std::optional<uint64_t> DurnalDiskReadDriver::readLogicalDiskAligned(Communication& com, ReportFunction, uint64_t pos,
                                                                     uint8_t* into, uint64_t amount,
                                                                     std::chrono::milliseconds timeout, MemoryType)
{
    const auto sector = sectorAt(pos);
    if (amount > maximumBlock || amount % sectorSize != 0 || !sector)
        return std::nullopt;
    std::vector<uint8_t> request{rawSDRead};
    wire::appendU32(request, *sector);
    // The cast loses nothing, since the check above keeps amount at or below 0xFE00.
    wire::appendU16(request, static_cast<uint16_t>(amount));
    uint64_t received = 0;
    const auto take = [&](const Message& message) {
        const auto* block = dynamic_cast<const OrvReadMemorySDMessage*>(&message);
        // received never exceeds amount, so the subtraction cannot wrap, and a message too large
        // for the remaining space is refused before any byte is copied.
        if (!block || block->data.size() > amount - received)
            return Collected::Failed;
        std::copy(block->data.begin(), block->data.end(), into + received);
        received += block->data.size();
        return received == amount ? Collected::Full : Collected::More;
    };
    const auto send = [&] { return com.driver->write(request); };
    if (!collectReply(com, Network::NetID::ORV_MEMORY_SD_READ, take, send, timeout))
        return std::nullopt;
    return amount;
}

} // namespace zarorv::Disk
