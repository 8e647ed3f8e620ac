#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Orvix TOVEN 3 FlexRay.
class OrvixTOVEN3FlexRaySettings : public ModelSettings {
public:
    explicit OrvixTOVEN3FlexRaySettings(Device& device);
};

} // namespace zarorv
