#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Tesk-Kelder 3.
class TeskKelder3Settings : public ModelSettings {
public:
    explicit TeskKelder3Settings(Device& device);
};

} // namespace zarorv
