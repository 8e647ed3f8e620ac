#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Tesk-Norrel.
class TeskNorrelSettings : public ModelSettings {
public:
    explicit TeskNorrelSettings(Device& device);
};

} // namespace zarorv
