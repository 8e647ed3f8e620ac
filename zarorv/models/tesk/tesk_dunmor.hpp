/*
 * Describes the Tesk-Dunmor as a device class whose traits are bound at compile time and whose
 * networks are supplied through overrides.
 */
#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Tesk-Dunmor: serials beginning "U8".
class TeskDunmor : public WithModelTraits<Device, ModelTraitsTable::teskDunmor> {
public:
    explicit TeskDunmor(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x3C; }
    // fillTxNetworks forwards here, so this list serves both directions.
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
