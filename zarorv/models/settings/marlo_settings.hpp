#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Marlo, whose CAN termination bits are also kept outside the block:
// what the next write sends and what the device last reported.
class MarloSettings : public ModelSettings {
public:
    explicit MarloSettings(Device& device);

    bool refresh() override;
    bool apply(bool temporary) override;
    const uint8_t* getCANTerminationBits() const override;
    uint8_t* getMutableCANTerminationBits() override;

    uint16_t pendingTerminationBits = 0;
    uint16_t activeTerminationBits = 0;
};

} // namespace zarorv
