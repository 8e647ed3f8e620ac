/*
 * Declares a device that, besides its networks and product ID, overrides the hooks for model
 * extensions and FlexRay controllers. Its traits come from the orvixTOVEN3FlexRay entry of the
 * traits table.
 */
#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace zarorv {

// The Orvix TOVEN3 FlexRay: serials beginning "X9".
class OrvixTOVEN3FlexRay : public WithModelTraits<Device, ModelTraitsTable::orvixTOVEN3FlexRay> {
public:
    explicit OrvixTOVEN3FlexRay(const FoundDevice& record);

    // Same value as OrvixTOVEN3 and OrvixTOVEN3T1SLIN, so code that needs the exact model must
    // look elsewhere.
    uint8_t getProductId() const override { return 0x21; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
    void addModelExtensions() override;
    std::vector<std::shared_ptr<FlexRay::Controller>> getFlexRayControllers() const override;
};

} // namespace zarorv
