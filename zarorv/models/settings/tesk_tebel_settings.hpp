#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Tesk-Tebel.
class TeskTebelSettings : public ModelSettings {
public:
    explicit TeskTebelSettings(Device& device);
};

} // namespace zarorv
