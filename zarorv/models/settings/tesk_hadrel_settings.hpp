#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Tesk-Hadrel.
class TeskHadrelSettings : public ModelSettings {
public:
    explicit TeskHadrelSettings(Device& device);
};

} // namespace zarorv
