#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Orvix TOVEN.
class OrvixTOVENSettings : public ModelSettings {
public:
    explicit OrvixTOVENSettings(Device& device);
};

} // namespace zarorv
