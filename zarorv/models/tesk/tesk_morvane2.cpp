/*
 * Runs the Tesk-Morvane 2, whose chip list depends on the application its main chip carries.
 * getComponentVersions detects that variant under variantLock and stores it; getChipInfo then
 * reads it. getBootloader goes through getComponentVersions, so detection is tried before a
 * pipeline is built.
 */
#include "zarorv/models/tesk/tesk_morvane2.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"
#include "zarorv/models/tesk/morvane_versions.hpp"

#include <algorithm>

namespace zarorv {

namespace {

constexpr uint8_t morvane2MainChip = 0x83;
constexpr int32_t morvane2Undetected = 2;

} // namespace

TeskMorvane2::TeskMorvane2(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::TeskMorvane2))
{
    using Parts = ModelParts<TeskMorvane2>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

const std::vector<ChipInfo>& TeskMorvane2::getChipInfo() const
{
    // Until detection succeeds this asks for the list of variant 2, so callers may get a different
    // list later.
    return ModelChips::teskMorvane2(variant);
}

BootloaderPipeline TeskMorvane2::getBootloader()
{
    return MorvaneVersions::pipelineFor(getComponentVersions(true));
}

std::vector<VersionReport> TeskMorvane2::getComponentVersions(bool refresh)
{
    {
        // Pages ask from threads of their own: one detects, the others wait for its answer.
        const std::lock_guard hold(variantLock);
        // Any variant other than 2 skips detection, so a successful one is not repeated.
        if (variant == morvane2Undetected && supportsComponentVersions()) {
            refreshComponentVersions();
            const auto known = knownComponentVersions();
            const auto zchip = std::find_if(known.begin(), known.end(), [](const ComponentVersion& c) {
                return c.valid && c.identifier == morvane2MainChip;
            });
            // A reported 0 or 1 ends detection. A reported 2 changes nothing and the next call
            // tries again; 3 or more is ignored.
            if (zchip != known.end() && zchip->variant <= morvane2Undetected)
                variant = zchip->variant;
        }
    }
    // The lock is already released here, so only detection is serialized.
    return MorvaneVersions::report(*this, refresh, morvane2MainChip);
}

void TeskMorvane2::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskMorvane2());
}

void TeskMorvane2::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
