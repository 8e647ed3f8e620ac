#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Tesk-Kelder 2.
class TeskKelder2Settings : public ModelSettings {
public:
    explicit TeskKelder2Settings(Device& device);
};

} // namespace zarorv
