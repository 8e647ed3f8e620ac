/*
 * Sets up the device and fits its chip list, bootloader pipeline and name to the board at hand.
 * detectVariant stores the hardware revision and derives the variant from it, and getChipInfo and
 * getBootloader choose by that variant. Neither of them starts the detection: getComponentVersions
 * does, so its call has to come first if they are to see a detected board.
 */
#include "zarorv/models/orvix/orvix_toven2.hpp"

#include "zarorv/device/device_settings.hpp"
#include "zarorv/device/device_type.hpp"
#include "zarorv/messages/hardware_info.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"
#include "zarorv/models/partner_names.hpp"

#include <chrono>

namespace zarorv {
namespace {

using namespace std::chrono_literals;

constexpr PartnerName toven2PartnerNames[] = {{'A', "Halvard QK-100"}};
// Must equal the initial value of variant in the class, because detectVariant takes any other
// value as already settled.
constexpr int32_t toven2Undetected = 2;
constexpr uint8_t newBoardMajor = 5;
constexpr auto hardwareInfoTimeout = 1000ms;

} // namespace

OrvixTOVEN2::OrvixTOVEN2(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::OrvixTOVEN2))
{
    using Parts = ModelParts<OrvixTOVEN2>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

std::string OrvixTOVEN2::getProductName() const
{
    return brandedName(getSerial(), toven2PartnerNames, Device::getProductName());
}

const std::vector<ChipInfo>& OrvixTOVEN2::getChipInfo() const
{
    return ModelChips::orvixTOVEN2(variant);
}

BootloaderPipeline OrvixTOVEN2::getBootloader()
{
    return ModelPipelines::orvixTOVEN2(variant);
}

// False while the revision is unknown. The minor number counts only for major 4: 4.3 and 5.0 pass,
// 4.2 does not.
bool OrvixTOVEN2::meetsHardwareRevision() const
{
    const std::lock_guard hold(variantLock);
    return hardwareRevision &&
           (hardwareRevision->major > 4 || (hardwareRevision->major == 4 && hardwareRevision->minor >= 3));
}

std::vector<VersionReport> OrvixTOVEN2::getComponentVersions(bool refresh)
{
    detectVariant();
    if (refresh)
        refreshComponentVersions();
    return Device::getComponentVersions(true);
}

// Settles the variant once. If the device gives no hardware information, the variant stays
// undetected and the next call asks again. The lock is held during that request, so
// meetsHardwareRevision may have to wait for it.
void OrvixTOVEN2::detectVariant()
{
    const std::lock_guard hold(variantLock);
    if (variant != toven2Undetected)
        return;
    if (!hardwareRevision) {
        if (const auto info = getHardwareInfo(hardwareInfoTimeout))
            hardwareRevision = HardwareRevision{info->hardwareRevision.major, info->hardwareRevision.minor};
    }
    // Revision 4.3 gives variant 0 and 5.0 gives 1; the minor number plays no part.
    if (hardwareRevision)
        variant = hardwareRevision->major >= newBoardMajor ? 1 : 0;
}

void OrvixTOVEN2::configureSettings(IDeviceSettings& deviceSettings)
{
    if (com->driver->isEthernet())
        deviceSettings.readOnly = true;
}

void OrvixTOVEN2::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::orvixTOVEN2());
}

void OrvixTOVEN2::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
