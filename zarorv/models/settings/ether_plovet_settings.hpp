#pragma once

#include "zarorv/models/settings/model_settings.hpp"

namespace zarorv {

// The settings block of the EtherPLOVET.
class EtherPLOVETSettings : public ModelSettings {
public:
    explicit EtherPLOVETSettings(Device& device);
};

} // namespace zarorv
