#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Orvix TOVEN 3.
class OrvixTOVEN3Settings : public ModelSettings {
public:
    explicit OrvixTOVEN3Settings(Device& device);
};

} // namespace zarorv
