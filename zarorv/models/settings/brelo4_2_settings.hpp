#pragma once

#include "zarorv/models/settings/brelo4_1_2_settings.hpp"

namespace zarorv {

// The settings block of the Brelo 4-2.
class Brelo4_2Settings : public Brelo4_1_2Settings {
public:
    explicit Brelo4_2Settings(Device& device);
};

} // namespace zarorv
