#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <cstdint>

namespace zarorv {

// The Marlo: serials beginning "N6".
class Marlo : public WithModelTraits<Device, ModelTraitsTable::marlo> {
public:
    explicit Marlo(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x15; }
    // The Marlo has no online mode: both report OnlineNotSupported and send nothing.
    bool goOnline() override;
    bool goOffline() override;

private:
    bool refuseOnlineMode();
};

} // namespace zarorv
