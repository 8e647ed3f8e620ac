/*
 * Runs the Tesk-Morvane, whose way of flashing depends on the firmware it already carries.
 * getBootloader asks getComponentVersions for the current reports and, if they are recent enough,
 * builds the pipeline from them. Otherwise it flashes a single chip, chosen by transport. Unlike
 * most of its sibling models, it keeps separate receive and transmit network lists.
 */
#include "zarorv/models/tesk/tesk_morvane.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"
#include "zarorv/models/tesk/morvane_versions.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace zarorv {

namespace {

constexpr uint8_t morvaneMainChip = 0x59;

// The first match wins when a name is repeated. The result is a copy, so it stays valid after the
// vector is gone.
std::optional<VersionReport> firstNamed(const std::vector<VersionReport>& reports, const std::string& name)
{
    const auto found =
        std::find_if(reports.begin(), reports.end(), [&](const VersionReport& report) { return report.name == name; });
    return found == reports.end() ? std::nullopt : std::optional(*found);
}

// ZCHIP firmware after 16.0, or USB ZCHIP firmware from 14 on a device without ZCHIP report.
bool flashesByComponent(const std::vector<VersionReport>& reports)
{
    // 16.0 fails both tests, 16.1 passes the second and 17.0 the first. A ZCHIP report settles the
    // answer, even when it is false, without looking at the USB ZCHIP.
    if (const auto zchip = firstNamed(reports, "ZCHIP"))
        return zchip->major > 16 || (zchip->major == 16 && zchip->minor >= 1);
    const auto usb = firstNamed(reports, "USB ZCHIP");
    return usb && usb->major >= 14;
}

} // namespace

TeskMorvane::TeskMorvane(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::TeskMorvane))
{
    using Parts = ModelParts<TeskMorvane>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

std::vector<VersionReport> TeskMorvane::getComponentVersions(bool refresh)
{
    return MorvaneVersions::report(*this, refresh, morvaneMainChip);
}

BootloaderPipeline TeskMorvane::getBootloader()
{
    // Without component versions the reports are not even requested, and the single-chip path
    // below applies.
    if (supportsComponentVersions()) {
        const auto reports = getComponentVersions(true);
        if (flashesByComponent(reports))
            return MorvaneVersions::pipelineFor(reports);
    }
    const uint8_t chip = com->driver->isEthernet() ? morvaneMainChip : MorvaneVersions::usbChip;
    BootloaderPipeline pipeline;
    // The order matters: the chip must be written before it enters its application, and the wait
    // comes before reconnecting.
    pipeline.add<FlashPhase>(chip, ProgrammingType::raw)
        .add<EnterApplicationPhase>(chip)
        .add<WaitPhase>(MorvaneVersions::settleMs)
        .add<ReconnectPhase>();
    return pipeline;
}

void TeskMorvane::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskMorvaneRx());
}

void TeskMorvane::fillTxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskMorvaneTx());
}

} // namespace zarorv
