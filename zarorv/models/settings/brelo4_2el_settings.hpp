#pragma once

#include "zarorv/models/settings/brelo4_4_2el_settings.hpp"

namespace zarorv {

// The settings block of the Brelo 4-2EL.
class Brelo4_2ELSettings : public Brelo4_4_2ELSettings {
public:
    explicit Brelo4_2ELSettings(Device& device);
};

} // namespace zarorv
