#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The common base of the Brelo 4-1 and 4-2 settings, whose blocks share one head.
class Brelo4_1_2Settings : public ModelSettings {
protected:
    using ModelSettings::ModelSettings;
};

} // namespace zarorv
