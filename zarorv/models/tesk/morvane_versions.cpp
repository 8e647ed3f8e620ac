/*
 * Reports a device's chip versions and turns such a report into a flashing pipeline. The report
 * comes from the component versions where the device supports them, otherwise from the older
 * positional list. Both steps meet in the chip names, which decide which chip is started after
 * flashing.
 */
#include "zarorv/models/tesk/morvane_versions.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace zarorv::MorvaneVersions {
namespace {

void addIfPresent(std::vector<VersionReport>& reports, const std::optional<DeviceAppVersion>& version, uint8_t chip,
                  const char* name)
{
    // An absent version adds no entry, so a report can be empty even when the list is not.
    if (version)
        reports.push_back({chip, name, version->major, version->minor});
}

// One or two entries: the first is the main chip. Three or more: the second is the main chip and
// the third the USB chip; the first then names neither.
std::vector<VersionReport> fromLegacyList(const std::vector<std::optional<DeviceAppVersion>>& versions,
                                          uint8_t mainChip)
{
    std::vector<VersionReport> reports;
    if (versions.empty())
        return reports;
    // With two entries, the second is ignored.
    if (versions.size() < 3) {
        addIfPresent(reports, versions[0], mainChip, "ZCHIP");
        return reports;
    }
    addIfPresent(reports, versions[1], mainChip, "ZCHIP");
    addIfPresent(reports, versions[2], usbChip, "USB ZCHIP");
    return reports;
}

const VersionReport* findNamed(const std::vector<VersionReport>& reports, const std::string& name)
{
    const auto found =
        std::find_if(reports.begin(), reports.end(), [&](const VersionReport& report) { return report.name == name; });
    // Points into the caller's vector, so it is valid only while that vector lives unchanged.
    return found == reports.end() ? nullptr : &*found;
}

} // namespace

std::vector<VersionReport> report(Device& device, bool refresh, uint8_t mainChip)
{
    // Must come before the versions are read, since the call below passes false.
    if (refresh)
        device.refreshComponentVersions();
    // The qualified call skips virtual dispatch, so an override that calls report() does not
    // recurse.
    if (device.supportsComponentVersions())
        return device.Device::getComponentVersions(false);
    return fromLegacyList(device.knownAppVersions(), mainChip);
}

BootloaderPipeline pipelineFor(const std::vector<VersionReport>& reports)
{
    const VersionReport* started = findNamed(reports, "ZCHIP");
    if (!started)
        started = findNamed(reports, "USB ZCHIP");
    BootloaderPipeline pipeline;
    if (!started)
        return pipeline;
    // True for the first chip in report order, which need not be the one started below.
    bool first = true;
    for (const auto& chip : reports) {
        pipeline.add<FlashPhase>(chip.id, ProgrammingType::rawApplication, first, true);
        first = false;
    }
    pipeline.add<EnterApplicationPhase>(started->id).add<WaitPhase>(settleMs).add<ReconnectPhase>();
    return pipeline;
}

} // namespace zarorv::MorvaneVersions
