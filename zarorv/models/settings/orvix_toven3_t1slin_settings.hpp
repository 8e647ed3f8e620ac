#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Orvix TOVEN 3 T1S/LIN.
class OrvixTOVEN3T1SLINSettings : public ModelSettings {
public:
    explicit OrvixTOVEN3T1SLINSettings(Device& device);
};

} // namespace zarorv
