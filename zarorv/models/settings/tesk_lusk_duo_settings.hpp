#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Tesk-Lusk Duo.
class TeskLuskDuoSettings : public ModelSettings {
public:
    explicit TeskLuskDuoSettings(Device& device);
};

} // namespace zarorv
