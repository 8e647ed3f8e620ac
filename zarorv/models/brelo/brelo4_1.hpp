/*
 * Gives one member of the Brelo4 family its traits, product id and network lists.
 */
#pragma once

#include "zarorv/link/found_device.hpp"
#include "zarorv/models/brelo/brelo4.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Brelo 4-1: serials beginning "Y5".
class Brelo4_1 : public WithModelTraits<Brelo4, ModelTraitsTable::brelo4_1> {
public:
    explicit Brelo4_1(const FoundDevice& record);

    // Brelo4_2 returns 0x18 as well, so this id alone does not tell the two models apart.
    uint8_t getProductId() const override { return 0x18; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
