#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Tesk-Brannock.
class TeskBrannockSettings : public ModelSettings {
public:
    explicit TeskBrannockSettings(Device& device);
};

} // namespace zarorv
