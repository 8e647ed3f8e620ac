#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Tesk-Morvane: serials beginning "Q9".
class TeskMorvane : public WithModelTraits<Device, ModelTraitsTable::teskMorvane> {
public:
    explicit TeskMorvane(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x24; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
    // Without component versions the ZCHIP (0x59) and USB ZCHIP come from the legacy version list.
    std::vector<VersionReport> getComponentVersions(bool refresh) override;
    // Recent firmware is flashed chip by chip as the device reports them; older firmware through
    // the chip that its transport reaches.
    BootloaderPipeline getBootloader() override;
};

} // namespace zarorv
