#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Tesk-Lusk T1S.
class TeskLuskT1SSettings : public ModelSettings {
public:
    explicit TeskLuskT1SSettings(Device& device);
};

} // namespace zarorv
