#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <atomic>
#include <cstdint>
#include <vector>

namespace zarorv {

// The Tesk-wBMS: serials beginning "J8".
class TeskwBMS : public WithModelTraits<Device, ModelTraitsTable::teskwBMS> {
public:
    explicit TeskwBMS(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x30; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
    // The image that matches the radio's firmware; none while it is unknown.
    const std::vector<ChipInfo>& getChipInfo() const override;
    // Detects the variant from the radio's component entry first.
    std::vector<VersionReport> getComponentVersions(bool refresh) override;

    // The radio's firmware version when it is one of the known ones; 0 until then. The
    // application layer may choose one.
    std::atomic<int32_t> variant = 0;
};

} // namespace zarorv
