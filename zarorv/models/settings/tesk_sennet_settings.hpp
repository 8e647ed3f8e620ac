#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Tesk-Sennet.
class TeskSennetSettings : public ModelSettings {
public:
    explicit TeskSennetSettings(Device& device);
};

} // namespace zarorv
