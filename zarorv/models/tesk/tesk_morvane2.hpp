#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <atomic>
#include <cstdint>
#include <vector>

namespace zarorv {

// The Tesk-Morvane 2: serials beginning "Z5".
class TeskMorvane2 : public WithModelTraits<Device, ModelTraitsTable::teskMorvane2> {
public:
    explicit TeskMorvane2(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x39; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
    const std::vector<ChipInfo>& getChipInfo() const override;
    // Flashes the chips the device reports; empty without a ZCHIP or USB ZCHIP report.
    BootloaderPipeline getBootloader() override;
    // Detects the variant from the ZCHIP's component entry first. Without component versions the
    // ZCHIP (0x83) and USB ZCHIP come from the legacy version list.
    std::vector<VersionReport> getComponentVersions(bool refresh) override;

    // The application the ZCHIP carries: 1 T1S CAN, any other T1S LIN; 2 until it is known. The
    // application layer may choose one.
    std::atomic<int32_t> variant = 2;
};

} // namespace zarorv
