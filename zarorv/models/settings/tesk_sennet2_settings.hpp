#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Tesk-Sennet 2.
class TeskSennet2Settings : public ModelSettings {
public:
    explicit TeskSennet2Settings(Device& device);
};

} // namespace zarorv
