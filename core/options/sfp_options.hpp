#pragma once

#include "core/options/option_table.hpp"

#include <cstdint>

namespace zar::core {

// Type of module in an SFP Ethernet port: 1 and 2 are other firms' parts, 3 to 7 the maker's types.
// Stored in a 4-bit field, so 8 to 15 can occur unnamed.
enum class sfp_id : std::uint8_t {
    unknown = 0,
    finisar_fclf8522p2btl = 1,
    fs_gb_ge_t = 2,
    km_a = 3,
    km_b = 4,
    km_c = 5,
    km_d = 6,
    km_e = 7,
};

// 0 is unnamed.
enum class sfp_link_mode : std::uint8_t {
    master = 1,
    slave = 2,
    automatic = 3,
};

enum class sfp_link_speed : std::uint8_t {
    auto_negotiate = 0,
    mbps_100 = 1,
    gbps_1 = 2,
    gbps_2_5 = 3,
    gbps_5 = 4,
    gbps_10 = 5,
};

enum class sfp_op_mode : std::uint8_t {
    ieee = 0,
    legacy = 1,
};

// Speed and coding of the module's SerDes link, as the module's PHY numbers them.
enum class sfp_serdes_link_speed : std::uint8_t {
    automatic = 0,
    base_x_2500 = 1,
    gbase_x_2_5 = 2,
    base_r_5000 = 3,
    gbase_r_5 = 4,
    gbase_r_10 = 5,
    usxgmii_5g = 6,
    usxgmii_10g = 7,
};

template <>
const option_table<sfp_id>& options_of<sfp_id>();
template <>
const option_table<sfp_link_mode>& options_of<sfp_link_mode>();
template <>
const option_table<sfp_link_speed>& options_of<sfp_link_speed>();
template <>
const option_table<sfp_op_mode>& options_of<sfp_op_mode>();
template <>
const option_table<sfp_serdes_link_speed>& options_of<sfp_serdes_link_speed>();

} // namespace zar::core
