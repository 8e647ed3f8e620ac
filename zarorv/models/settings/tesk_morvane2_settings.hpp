#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Tesk-Morvane 2.
class TeskMorvane2Settings : public ModelSettings {
public:
    explicit TeskMorvane2Settings(Device& device);
};

} // namespace zarorv
