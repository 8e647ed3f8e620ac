#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Tesk-Morvane.
class TeskMorvaneSettings : public ModelSettings {
public:
    explicit TeskMorvaneSettings(Device& device);
};

} // namespace zarorv
