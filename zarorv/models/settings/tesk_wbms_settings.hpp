#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Tesk-wBMS.
class TeskwBMSSettings : public ModelSettings {
public:
    explicit TeskwBMSSettings(Device& device);
};

} // namespace zarorv
