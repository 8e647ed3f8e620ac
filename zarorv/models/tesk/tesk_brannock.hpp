/*
 * Describes the Tesk-Brannock as a device class: its traits are fixed at compile time through
 * WithModelTraits, while product id, product name and network lists come from virtual overrides.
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

// The Tesk-Brannock: serials beginning "J6".
class TeskBrannock : public WithModelTraits<Device, ModelTraitsTable::teskBrannock> {
public:
    // Being explicit, it keeps a FoundDevice from turning into a device by implicit conversion.
    explicit TeskBrannock(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x1A; }
    std::string getProductName() const override;
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
