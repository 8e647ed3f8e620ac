#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Tesk-Lusk 3.
class TeskLusk3Settings : public ModelSettings {
public:
    explicit TeskLusk3Settings(Device& device);
};

} // namespace zarorv
