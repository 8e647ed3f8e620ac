#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Brelo 3.
class Brelo3Settings : public ModelSettings {
public:
    explicit Brelo3Settings(Device& device);
};

} // namespace zarorv
