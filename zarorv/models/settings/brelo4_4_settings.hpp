#pragma once

#include "zarorv/models/settings/brelo4_4_2el_settings.hpp"

namespace zarorv {

// The settings block of the Brelo 4-4.
class Brelo4_4Settings : public Brelo4_4_2ELSettings {
public:
    explicit Brelo4_4Settings(Device& device);
};

} // namespace zarorv
