/*
 * Keeps the versions known for a device and turns them into one kind of report per chip. Two
 * lists, the component versions and the older app versions, share componentVersionsLock; they are
 * replaced whole and handed out as copies, so reports are built without holding the lock. Which
 * list feeds the reports depends on supportsComponentVersions: components are matched by
 * identifier, app versions by the chip's index.
 */
#include "zarorv/device/device.hpp"

#include <chrono>

namespace zarorv {
namespace {

using namespace std::chrono_literals;

constexpr auto componentVersionsTimeout = 50ms;

// The version's bytes are major, minor, maintenance and build in turn, after its leading zero bytes
// are dropped (never the last two).
VersionReport reportOf(const ChipInfo& chip, uint32_t v)
{
    VersionReport report{chip.id, chip.name};
    // 0x01020304 starts at shift 24 and gives 1, 2, 3, 4; 0x00020304 starts at 16 and gives 2, 3,
    // 4; 0x05 starts at 8 and gives major 0, minor 5.
    int shift = v >= 0x01000000 ? 24 : (v & 0xFF0000) != 0 ? 16 : 8;
    for (uint8_t* field : {&report.major, &report.minor, &report.maintenance, &report.build}) {
        // A shorter version runs out of bytes before the fields do. Shifting by a negative count
        // is undefined, so the remaining fields keep their initial values.
        if (shift < 0)
            break;
        *field = static_cast<uint8_t>(v >> shift);
        shift -= 8;
    }
    return report;
}

} // namespace

bool Device::refreshComponentVersions()
{
    // The device is asked before the lock is taken, so readers of the old list do not wait for the
    // reply. Without a connection or an answer the old list stays.
    auto fresh = com ? com->getComponentVersionsSync(componentVersionsTimeout) : std::nullopt;
    if (!fresh)
        return false;
    const std::lock_guard hold(componentVersionsLock);
    componentVersions = std::move(*fresh);
    return true;
}

std::vector<ComponentVersion> Device::knownComponentVersions() const
{
    const std::lock_guard hold(componentVersionsLock);
    return componentVersions;
}

std::vector<std::optional<DeviceAppVersion>> Device::knownAppVersions() const
{
    const std::lock_guard hold(componentVersionsLock);
    return versions;
}

void Device::setAppVersions(std::vector<std::optional<DeviceAppVersion>> fresh)
{
    const std::lock_guard hold(componentVersionsLock);
    versions = std::move(fresh);
}

std::vector<VersionReport> Device::getComponentVersions(bool refresh)
{
    // The result is ignored on purpose: after a failed refresh the reports come from the last
    // known versions.
    if (refresh)
        refreshComponentVersions();
    std::vector<VersionReport> reports;
    if (supportsComponentVersions()) {
        const auto known = knownComponentVersions();
        for (const auto& chip : getChipInfo()) {
            // The search does not stop at the first match, so a chip with two valid components of
            // its id gets two reports, and one with no match gets none.
            for (const auto& component : known) {
                if (component.valid && component.identifier == chip.id)
                    reports.push_back(reportOf(chip, component.version));
            }
        }
        return reports;
    }
    const auto legacy = knownAppVersions();
    for (const auto& chip : getChipInfo()) {
        // The index is checked before the slot is read, and the slot may itself be empty; either
        // way the chip is left out.
        if (chip.checkVersion && chip.versionIndex < legacy.size() && legacy[chip.versionIndex])
            reports.push_back({chip.id, chip.name, legacy[chip.versionIndex]->major, legacy[chip.versionIndex]->minor});
    }
    return reports;
}

} // namespace zarorv
