#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Tesk-Lusk 2.
class TeskLusk2Settings : public ModelSettings {
public:
    explicit TeskLusk2Settings(Device& device);
};

} // namespace zarorv
