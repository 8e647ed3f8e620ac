/*
 * Turns disk details into the lines of the disk list. The RAID0 stripe is worked out first,
 * because it decides whether the line of a ready disk shows a usable share and whether the logical
 * total adds that share or the full size.
 */
#include "app/storage/disk_lines.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace zar::zel {
namespace {

constexpr std::uint8_t raid0_layout = 1;

double gigabytes(std::uint64_t sectors, std::uint32_t bytes_per_sector)
{
    return static_cast<double>(sectors) * bytes_per_sector / (1024.0 * 1024.0 * 1024.0);
}

QString gigabytes_text(double size)
{
    // Rounds to two decimals, then keeps at most six significant digits and no trailing zeros:
    // 931.5129 gives "931.51 GB", 2.0 gives "2 GB" and 12345.678 gives "12345.7 GB".
    return QString::number(std::round(size * 100.0) / 100.0, 'g', 6) + " GB";
}

// RAID0 stripes over the smallest selected disk, and only when every disk can take part.
std::optional<std::uint64_t> raid0_stripe_sectors(const core::disk_details& details)
{
    if (details.layout != raid0_layout)
        return std::nullopt;
    // Disks that are not selected count here too: one absent or uninitialized disk rules the
    // stripe out.
    const bool bad = std::any_of(details.disks.begin(), details.disks.end(),
                                 [](const auto& disk) { return !disk.present || !disk.initialized; });
    std::optional<std::uint64_t> smallest;
    for (const auto& disk : details.disks) {
        // The first selected disk seeds the minimum through value_or. With none selected the
        // result stays empty.
        if (disk.enabled)
            smallest = std::min(smallest.value_or(disk.sectors), disk.sectors);
    }
    return bad ? std::nullopt : smallest;
}

} // namespace

QStringList disk_lines(const core::disk_details& details)
{
    const std::optional<std::uint64_t> stripe = raid0_stripe_sectors(details);
    QStringList lines;
    double logical = 0.0;
    for (std::size_t i = 0; i < details.disks.size(); ++i) {
        const auto& disk = details.disks[i];
        QString line = "Disk " + QString::number(i + 1) + ": ";
        if (!disk.present) {
            line += "unavailable";
        } else if (!disk.initialized) {
            line += "available, uninitialized";
        } else {
            const double size = gigabytes(disk.sectors, disk.bytes_per_sector);
            line += gigabytes_text(size);
            if (stripe) {
                // With equal sector sizes, two selected disks of 100 and 80 GB each show 80 GB
                // usable and add up to 160 GB.
                const double usable = gigabytes(*stripe, disk.bytes_per_sector);
                line += ", (usable " + gigabytes_text(usable) + ")";
                logical += usable;
            } else {
                logical += size;
            }
        }
        lines << line;
    }
    lines << QString() << "Logical Disk: " + gigabytes_text(logical);
    return lines;
}

} // namespace zar::zel
