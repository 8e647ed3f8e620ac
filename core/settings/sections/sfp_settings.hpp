#pragma once

#include "core/options/sfp_options.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/packed_array.hpp"
#include "core/settings/packed_array_codec.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The PHY of an SFP module, one byte per setting.
struct sfp_phy_settings {
    sfp_link_speed link_speed;
    sfp_link_mode link_mode;
    sfp_op_mode op_mode;
    bool auto_neg;
    bool phy_enable;
    sfp_serdes_link_speed serdes_link_speed;
};
ZAR_SETTINGS_FIELDS(sfp_phy_settings, 6, (link_speed)(link_mode)(op_mode)(auto_neg)(phy_enable)(serdes_link_speed));

// The 10BASE-T1S side of an SFP module. `plca_enabled` is the device's number, not a switch.
struct sfp_t1s_settings {
    std::uint8_t max_burst_count;
    std::uint8_t burst_timer;
    std::uint8_t max_node_count;
    std::uint8_t local_id;
    std::uint8_t transmit_opportunity_timer;
    std::uint8_t plca_enabled;
    bool collision_detection_enabled;
    bool csma_fallback_enabled;
    bool multi_id_enabled;
    packed_array<bool, 7> multi_ids;
};
ZAR_SETTINGS_FIELDS(
    sfp_t1s_settings, 16,
    (max_burst_count)(burst_timer)(max_node_count)(local_id)(transmit_opportunity_timer)(plca_enabled)(collision_detection_enabled)(csma_fallback_enabled)(multi_id_enabled)(multi_ids));

#pragma pack(pop)

} // namespace zar::core
