/*
 * Runs the Tesk-wBMS, whose chip list depends on the radio version it reports.
 * getComponentVersions detects that version under variantLock and stores it as the variant, which
 * getChipInfo then uses to pick the list. The version reports themselves come from the Device
 * base.
 */
#include "zarorv/models/tesk/tesk_wbms.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

#include <algorithm>

namespace zarorv {

namespace {

constexpr uint32_t radioChip = 0x77;
constexpr int32_t wbmsUndetected = 0;

bool isKnownRadio(uint32_t version)
{
    // The chip table decides: a version is known if it has a non-empty list there, so a new radio
    // becomes detectable once it gets one.
    return !ModelChips::teskwBMS(static_cast<int32_t>(version)).empty();
}

} // namespace

TeskwBMS::TeskwBMS(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::TeskwBMS))
{
    using Parts = ModelParts<TeskwBMS>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

const std::vector<ChipInfo>& TeskwBMS::getChipInfo() const
{
    return ModelChips::teskwBMS(variant);
}

std::vector<VersionReport> TeskwBMS::getComponentVersions(bool refresh)
{
    {
        // Pages ask from threads of their own: one detects, the others wait for its answer.
        const std::lock_guard hold(variantLock);
        // Once the variant is no longer 0, later calls skip this refresh and search.
        if (variant == wbmsUndetected && supportsComponentVersions()) {
            refreshComponentVersions();
            const auto known = knownComponentVersions();
            const auto radio = std::find_if(known.begin(), known.end(), [](const ComponentVersion& c) {
                return c.valid && c.identifier == radioChip;
            });
            // An unknown or absent radio leaves the variant at 0, so the next call tries again.
            if (radio != known.end() && isKnownRadio(radio->version))
                variant = static_cast<int32_t>(radio->version);
        }
    }
    return Device::getComponentVersions(refresh);
}

void TeskwBMS::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskwBMS());
}

void TeskwBMS::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
