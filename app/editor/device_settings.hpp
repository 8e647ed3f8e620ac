#pragma once

#include "app/editor/group_settings.hpp"

namespace zar::zel {

// The root of one device's setting tree; each model's page derives from it.
class device_settings : public group_settings {
public:
    using group_settings::group_settings;
};

} // namespace zar::zel
