/*
 * Turns one aligned 512-byte transfer into one memory command and waits for its answer. Both
 * directions check the request and compute the sector first, then build the arguments from the
 * same head, and send from inside the wait. The splitting of longer requests, the cache and the
 * reports of failed blocks belong to the base classes, which call the two aligned methods here.
 */
#include "zarorv/device/disk/orv_memory_disk_driver.hpp"

#include "zarorv/device/disk/sector.hpp"
#include "zarorv/link/commands.hpp"
#include "zarorv/link/communication.hpp"
#include "zarorv/messages/memory_messages.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>
#include <memory>

namespace zarorv::Disk {
namespace {

// The 16-bit words of one sector, as the memory commands count them.
constexpr uint16_t wordsPerSector = 256;

bool knownMemory(MemoryType memType)
{
    return memType == MemoryType::Flash || memType == MemoryType::SD;
}

// The sector of a one-sector transfer, for a known memory.
std::optional<uint32_t> transferSector(uint64_t pos, uint64_t amount, MemoryType memType)
{
    // Refused before anything is sent. With 512 bytes of a known memory, position 1024 gives
    // sector 2, while position 1000 gives empty because it starts no sector.
    if (amount != sectorSize || !knownMemory(memType))
        return std::nullopt;
    return sectorAt(pos);
}

std::vector<uint8_t> requestHead(MemoryType memType, uint32_t sector)
{
    // Five bytes that open both requests: the memory type, then the sector number in four bytes.
    std::vector<uint8_t> out{static_cast<uint8_t>(memType)};
    wire::appendU32(out, sector);
    return out;
}

// The sector arrives in a message of its memory's kind only.
const RawMessage* sectorMessage(const Message* reply, MemoryType memType)
{
    if (memType == MemoryType::SD)
        return dynamic_cast<const OrvReadMemorySDMessage*>(reply);
    // The cast gives null for a message of another kind, and also for a null reply.
    return dynamic_cast<const FlashMemoryMessage*>(reply);
}

} // namespace

std::pair<uint32_t, uint32_t> OrvMemoryDiskDriver::getBlockSizeBounds() const
{
    // Equal bounds make the base classes hand over exactly one sector per call, the only amount
    // transferSector accepts.
    return {sectorSize, sectorSize};
}

Access OrvMemoryDiskDriver::getAccess() const
{
    return Access::ReadWrite;
}

std::optional<uint64_t> OrvMemoryDiskDriver::readLogicalDiskAligned(Communication& com, ReportFunction report,
                                                                    uint64_t pos, uint8_t* into, uint64_t amount,
                                                                    std::chrono::milliseconds timeout,
                                                                    MemoryType memType)
{
    const auto sector = transferSector(pos, amount, memType);
    if (!sector)
        return std::nullopt;
    auto arguments = requestHead(memType, *sector);
    // The read request carries the word count in four bytes, the write request in two.
    wire::appendU32(arguments, wordsPerSector);
    const auto filter = std::make_shared<MessageFilter>(
        memType == MemoryType::SD ? Network::NetID::ORV_MEMORY_SD_READ : Network::NetID::SALK_INT_MEMORYREAD);
    const auto reply = com.waitForMessageSync(
        [&] { return com.sendCommand(static_cast<uint8_t>(Command::ReadMemory), arguments); }, filter, timeout);
    // Zero, not empty, tells the base class that the request went unanswered; it is still less
    // than the block needs, so the read stops there.
    if (!reply)
        return 0;
    const RawMessage* block = sectorMessage(reply.get(), memType);
    // The size must match exactly, since the copy below takes 512 bytes without another check.
    if (!block || block->data.size() != sectorSize) {
        report(APIEvent::Type::PacketDecodingError, APIEvent::Severity::Error);
        return std::nullopt;
    }
    std::copy_n(block->data.begin(), sectorSize, into);
    return sectorSize;
}

std::optional<uint64_t> OrvMemoryDiskDriver::writeLogicalDiskAligned(Communication& com, ReportFunction, uint64_t pos,
                                                                     const uint8_t* from, uint64_t amount,
                                                                     std::chrono::milliseconds timeout,
                                                                     MemoryType memType)
{
    const auto sector = transferSector(pos, amount, memType);
    if (!sector)
        return std::nullopt;
    auto arguments = requestHead(memType, *sector);
    wire::appendU16(arguments, wordsPerSector);
    arguments.insert(arguments.end(), from, from + sectorSize);
    // One filter serves all writes because the answer's network is the same for both memories; a
    // read has to choose its filter by memory.
    static const auto writeDone = std::make_shared<MessageFilter>(Network::NetID::ORV_MEMORY_WRITE_DONE);
    const auto reply = com.waitForMessageSync(
        [&] { return com.sendCommand(static_cast<uint8_t>(Command::WriteMemory), arguments); }, writeDone, timeout);
    if (!reply)
        return std::nullopt;
    return sectorSize;
}

} // namespace zarorv::Disk
