#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the Orvix SALK 2.
class OrvixSALK2Settings : public ModelSettings {
public:
    explicit OrvixSALK2Settings(Device& device);
};

} // namespace zarorv
