#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Orvix Tramel.
class OrvixTramelSettings : public ModelSettings {
public:
    explicit OrvixTramelSettings(Device& device);
};

} // namespace zarorv
