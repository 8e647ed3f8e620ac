#pragma once

#include "core/settings/field_list.hpp"
#include "core/settings/sections/sfp_settings.hpp"
#include "core/settings/settings_serializer.hpp"

namespace zar::core {

#pragma pack(push, 2)

// The settings block of an automotive-Ethernet PHY module: its PHY alone.
struct sfp_t1_profile_settings {
    sfp_phy_settings phy;
};
ZAR_SETTINGS_FIELDS(sfp_t1_profile_settings, 6, (phy));

// The settings block of the 10BASE-T1S module: the same PHY, then the T1S side.
struct sfp_t1s_profile_settings {
    sfp_phy_settings phy;
    sfp_t1s_settings t1s;
};
ZAR_SETTINGS_FIELDS(sfp_t1s_profile_settings, 22, (phy)(t1s));

#pragma pack(pop)

// Built once, in the layouts' own source.
extern template class settings_serializer<sfp_t1_profile_settings>;
extern template class settings_serializer<sfp_t1s_profile_settings>;

} // namespace zar::core
