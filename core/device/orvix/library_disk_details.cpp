/*
 * Translates a disk description between the library's type and the core's own, one function for
 * each direction, by copying values so that neither side refers to the other afterwards.
 */
#include "core/device/orvix/library_disk_details.hpp"

namespace zar::core {

void copy_disk_details(const zarorv::DiskDetails& from, disk_details& out)
{
    out.disks.resize(from.disks.size());
    out.layout = from.layout;
    // The core holds this flag as a number: true becomes 1 here, and library_disk_details reads 1
    // or another nonzero value back as true.
    out.full_format = from.fullFormat ? 1 : 0;
    for (std::size_t i = 0; i < from.disks.size(); ++i) {
        const auto& disk = from.disks[i];
        out.disks[i] = {disk.present, disk.initialized, disk.enabled, disk.sectors, disk.bytesPerSector};
    }
}

zarorv::DiskDetails library_disk_details(const disk_details& details)
{
    zarorv::DiskDetails out;
    out.layout = details.layout;
    out.fullFormat = details.full_format != 0;
    for (const auto& disk : details.disks)
        out.disks.push_back({disk.present, disk.initialized, disk.enabled, disk.sectors, disk.bytes_per_sector});
    return out;
}

} // namespace zar::core
