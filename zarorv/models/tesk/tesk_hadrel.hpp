/*
 * Describes the Tesk-Hadrel as a device class, taking its traits from a table entry passed as a
 * template argument to WithModelTraits.
 */
#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Tesk-Hadrel: serials beginning "Z9".
class TeskHadrel : public WithModelTraits<Device, ModelTraitsTable::teskHadrel> {
public:
    explicit TeskHadrel(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x22; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    // Gives the same networks as fillRxNetworks, which it calls.
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
