#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Tesk-Ulver 2.
class TeskUlver2Settings : public ModelSettings {
public:
    explicit TeskUlver2Settings(Device& device);
};

} // namespace zarorv
