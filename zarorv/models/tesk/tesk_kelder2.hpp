/*
 * Describes the Tesk-Kelder 2 as a device class that overrides the product name as well as the
 * product id and network lists, with its traits bound at compile time.
 */
#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace zarorv {

// The Tesk-Kelder 2: serials K50300 to K5ZZZZ.
class TeskKelder2 : public WithModelTraits<Device, ModelTraitsTable::teskKelder2> {
public:
    explicit TeskKelder2(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x32; }
    std::string getProductName() const override;
    void fillRxNetworks(std::vector<Network>& networks) override;
    // Forwards to fillRxNetworks, so the two lists cannot differ.
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
