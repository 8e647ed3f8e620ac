#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Tesk-Dunmor.
class TeskDunmorSettings : public ModelSettings {
public:
    explicit TeskDunmorSettings(Device& device);
};

} // namespace zarorv
