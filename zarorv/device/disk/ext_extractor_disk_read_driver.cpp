/*
 * Reads SD card sectors with an extended command and gathers the raw data messages into the
 * caller's buffer, trying again when an attempt fails. The outer method checks alignment and size
 * once; each attempt then builds its own request and counts its bytes from zero. Alignment matters
 * because the request carries sector numbers and counts, not bytes.
 */
#include "zarorv/device/disk/ext_extractor_disk_read_driver.hpp"

#include "zarorv/device/disk/reply_collector.hpp"
#include "zarorv/device/disk/sector.hpp"
#include "zarorv/link/commands.hpp"
#include "zarorv/link/communication.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>

namespace zarorv::Disk {

std::pair<uint32_t, uint32_t> ExtExtractorDiskReadDriver::getBlockSizeBounds() const
{
    return {sectorSize, maximumBlock};
}

Access ExtExtractorDiskReadDriver::getAccess() const
{
    return Access::ReadOnly;
}

std::optional<uint64_t> ExtExtractorDiskReadDriver::readLogicalDiskAligned(Communication& com, ReportFunction,
                                                                           uint64_t pos, uint8_t* into, uint64_t amount,
                                                                           std::chrono::milliseconds timeout,
                                                                           MemoryType)
{
    if (amount > maximumBlock || amount % sectorSize != 0 || pos % sectorSize != 0)
        return std::nullopt;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // A new attempt writes from the start of the buffer again, so bytes left by a failed one
        // are never counted towards the result.
        if (const auto result = attemptReadLogicalDiskAligned(com, pos, into, amount, timeout))
            return result;
    }
    return std::nullopt;
}

std::optional<uint64_t> ExtExtractorDiskReadDriver::attemptReadLogicalDiskAligned(Communication& com, uint64_t pos,
                                                                                  uint8_t* into, uint64_t amount,
                                                                                  std::chrono::milliseconds timeout)
{
    std::vector<uint8_t> request;
    // With 512-byte sectors, pos 1024 and amount 0x40000 become first sector 2 and a count of 512.
    wire::appendU64(request, pos / sectorSize);
    wire::appendU32(request, static_cast<uint32_t>(amount / sectorSize));
    uint64_t received = 0;
    const auto take = [&](const Message& message) {
        const auto* data = dynamic_cast<const RawMessage*>(&message);
        // A message of another kind is skipped and the wait goes on; it does not fail the read.
        if (!data)
            return Collected::More;
        // Bytes beyond the request are dropped: with 100 still wanted, a 512-byte message adds
        // 100. This keeps the copy inside the buffer and lets received land exactly on amount.
        const uint64_t count = std::min<uint64_t>(data->data.size(), amount - received);
        std::copy_n(data->data.begin(), count, into + received);
        received += count;
        return received == amount ? Collected::Full : Collected::More;
    };
    const auto send = [&] {
        return com.sendExtendedCommand(static_cast<uint16_t>(ExtendedCommand::ExtendedDiskRead), request);
    };
    if (!collectReply(com, Network::NetID::DISK_DATA, take, send, timeout))
        return std::nullopt;
    return received;
}

} // namespace zarorv::Disk
