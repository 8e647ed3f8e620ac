#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The common base of the Brelo 4-4 and 4-2EL settings, whose blocks share one head.
class Brelo4_4_2ELSettings : public ModelSettings {
protected:
    using ModelSettings::ModelSettings;
};

} // namespace zarorv
