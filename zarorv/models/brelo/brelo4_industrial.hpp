/*
 * Gives this member of the Brelo4 family its traits, networks and a product id of its own.
 */
#pragma once

#include "zarorv/link/found_device.hpp"
#include "zarorv/models/brelo/brelo4.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Brelo 4 Industrial: serials beginning "H9".
class Brelo4Industrial : public WithModelTraits<Brelo4, ModelTraitsTable::brelo4Industrial> {
public:
    explicit Brelo4Industrial(const FoundDevice& record);

    // Unlike Brelo4_1 and Brelo4_2, which share 0x18, this model has a different id.
    uint8_t getProductId() const override { return 0x23; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
