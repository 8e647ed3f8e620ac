/*
 * Describes the Tesk-Sennet 2 as a device class, with its traits bound at compile time and its
 * networks supplied by overrides.
 */
#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Tesk-Sennet 2: serials beginning "Q7".
class TeskSennet2 : public WithModelTraits<Device, ModelTraitsTable::teskSennet2> {
public:
    explicit TeskSennet2(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x2F; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    // Same networks as fillRxNetworks, to which it forwards.
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
