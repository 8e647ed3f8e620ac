/*
 * Matches the device's version reports to its chips by id and compares each checked chip with its
 * repository image, stopping at the first difference.
 */
#include "zarorv/bootloader/update_required.hpp"

#include <algorithm>

namespace zarorv::Bootloader {

bool updateRequired(Device& device, const FWRepo& constRepo)
{
    // The repository reads its images on demand.
    auto& repo = const_cast<FWRepo&>(constRepo);
    const auto reports = device.getComponentVersions(true);
    for (const auto& chip : device.getChipInfo()) {
        if (!chip.checkVersion)
            continue;
        const auto running = std::find_if(reports.begin(), reports.end(),
                                          [&](const VersionReport& report) { return report.id == chip.id; });
        if (running == reports.end())
            continue;
        const auto available = repo.getVersion(chip.imageName);
        // Inequality, not order, decides: running 3.2 against an image of 3.1 gives true. An image
        // without a version is passed over.
        if (available && (available->major != running->major || available->minor != running->minor))
            return true;
    }
    return false;
}

} // namespace zarorv::Bootloader
