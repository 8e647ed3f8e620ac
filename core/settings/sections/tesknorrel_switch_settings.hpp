#pragma once

#include "core/options/ethernet_options.hpp"
#include "core/settings/addresses.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/packed_array.hpp"
#include "core/settings/packed_array_codec.hpp"
#include "core/settings/reserved.hpp"

namespace zar::core {

// The Ethernet switch of the Tesk-Norrel and NorrelXL: element i of each array is switch port i.
// Every label is accepted at every port; which ports offer which speeds is the page's business.
struct tesknorrel_switch_settings {
    packed_array<ae_mode, 18> phy_mode;
    packed_array<bool, 18> phy_enable;
    packed_array<tesknorrel_link_speed, 18> phy_speed;
    packed_array<ae_phy_mode, 18> legacy_mode;
    mac_address spoof_addr;
    bool spoof_enable;
    reserved<1> reserved_0;
};
ZAR_SETTINGS_FIELDS(tesknorrel_switch_settings, 80,
                    (phy_mode)(phy_enable)(phy_speed)(legacy_mode)(spoof_addr)(spoof_enable)(reserved_0));

} // namespace zar::core
