#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Tesk-Quarn.
class TeskQuarnSettings : public ModelSettings {
public:
    explicit TeskQuarnSettings(Device& device);
};

} // namespace zarorv
