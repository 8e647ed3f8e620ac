/*
 * Converts between the disk details and their fixed-size record. The header holds the layout, the
 * enable mask and the format flag; one entry per disk follows. Both directions share the offsets
 * below, so a change to one moves the field for both.
 */
#include "zarorv/device/disk_details.hpp"

#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>

namespace zarorv {
namespace {

constexpr size_t enableMaskAt = 2;
constexpr size_t fullFormatAt = 14;
constexpr size_t entriesAt = 16;
// Flags take 2 bytes, the sector count 8 and the sector size 4. Twelve entries from byte 16 end at
// 16 + 12 * 14 = 184, the record size.
constexpr size_t diskEntrySize = 14;
constexpr uint16_t presentBit = 1;
constexpr uint16_t initializedBit = 2;

size_t entryAt(size_t disk)
{
    return entriesAt + diskEntrySize * disk;
}

void putAt(std::vector<uint8_t>& out, size_t at, const std::vector<uint8_t>& field)
{
    std::copy(field.begin(), field.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
}

} // namespace

std::vector<uint8_t> DiskDetailsRecord::encode(const DiskDetails& details)
{
    std::vector<uint8_t> out(size, 0);
    out[0] = details.layout;
    out[1] = 1;
    out[fullFormatAt] = details.fullFormat ? 1 : 0;
    uint32_t enables = 0;
    for (size_t i = 0; i < std::min(details.disks.size(), maximumDisks); ++i) {
        const DiskInfo& disk = details.disks[i];
        std::vector<uint8_t> entry;
        wire::appendU16(
            entry, static_cast<uint16_t>((disk.present ? presentBit : 0) | (disk.initialized ? initializedBit : 0)));
        wire::appendU64(entry, disk.sectors);
        wire::appendU32(entry, disk.bytesPerSector);
        putAt(out, entryAt(i), entry);
        // The enabled state lives in the header's mask, not in the entry: disk 3 sets bit 3, value
        // 8.
        if (disk.enabled)
            enables |= 1u << i;
    }
    std::vector<uint8_t> mask;
    wire::appendU32(mask, enables);
    putAt(out, enableMaskAt, mask);
    return out;
}

std::optional<DiskDetails> DiskDetailsRecord::decode(wire::Bytes record, size_t diskCount)
{
    // This check keeps every entry access below inside the record.
    if (record.size() < size || diskCount > maximumDisks)
        return std::nullopt;
    DiskDetails details;
    details.layout = record[0];
    details.fullFormat = record[fullFormatAt] & 1;
    const uint32_t enables = wire::loadU32(&record[enableMaskAt]);
    for (size_t i = 0; i < diskCount; ++i) {
        const uint8_t* entry = &record[entryAt(i)];
        const uint16_t flags = wire::loadU16(entry);
        // Positional, so it depends on the order of DiskInfo's members.
        details.disks.push_back({(flags & presentBit) != 0, (flags & initializedBit) != 0, (enables & (1u << i)) != 0,
                                 wire::loadU64(entry + 2), wire::loadU32(entry + 10)});
    }
    return details;
}

} // namespace zarorv
