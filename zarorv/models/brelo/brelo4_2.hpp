/*
 * Gives one member of the Brelo4 family its traits and networks, and replaces the product name
 * lookup of the base.
 */
#pragma once

#include "zarorv/link/found_device.hpp"
#include "zarorv/models/brelo/brelo4.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace zarorv {

// The Brelo 4-2: serials beginning "Y8".
class Brelo4_2 : public WithModelTraits<Brelo4, ModelTraitsTable::brelo4_2> {
public:
    explicit Brelo4_2(const FoundDevice& record);

    // The same id as Brelo4_1, so telling the models apart takes more than this value.
    uint8_t getProductId() const override { return 0x18; }
    std::string getProductName() const override;
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
