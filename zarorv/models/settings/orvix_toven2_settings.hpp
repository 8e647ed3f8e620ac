#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Orvix TOVEN 2.
class OrvixTOVEN2Settings : public ModelSettings {
public:
    explicit OrvixTOVEN2Settings(Device& device);
};

} // namespace zarorv
