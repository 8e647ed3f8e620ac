#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Tesk-A2B.
class TeskA2BSettings : public ModelSettings {
public:
    explicit TeskA2BSettings(Device& device);
};

} // namespace zarorv
