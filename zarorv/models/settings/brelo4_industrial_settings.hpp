#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Brelo 4 Industrial.
class Brelo4IndustrialSettings : public ModelSettings {
public:
    explicit Brelo4IndustrialSettings(Device& device);
};

} // namespace zarorv
