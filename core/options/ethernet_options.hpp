#pragma once

#include "core/options/option_table.hpp"

#include <cstdint>

namespace zar::core {

// Link speed of a standard Ethernet port.
enum class ethernet_link_speed : std::uint8_t {
    mbps_10 = 0,
    mbps_100 = 1,
    gbps_1 = 2,
    gbps_2_5 = 3,
    gbps_5 = 4,
    gbps_10 = 5,
};

// Link speed of an automotive-Ethernet port; a 2-bit field, every number named.
enum class ae_link_speed : std::uint8_t {
    mbps_10 = 0,
    mbps_100 = 1,
    gbps_1 = 2,
    auto_negotiate = 3,
};

enum class ae_mode : std::uint8_t {
    automatic = 0,
    master = 1,
    slave = 2,
};

enum class ae_phy_mode : std::uint8_t {
    ieee = 0,
    legacy = 1,
};

// Which address of a frame the port's MAC spoofing replaces.
enum class ae_spoofing_direction : std::uint8_t {
    dest = 0,
    source = 1,
};

// Speed of one Tesk-Norrel switch port.
enum class tesknorrel_link_speed : std::uint8_t {
    mbps_100 = 0,
    mbps_1000 = 1,
    mbps_10000 = 2,
    automatic = 3,
};

template <>
const option_table<ethernet_link_speed>& options_of<ethernet_link_speed>();
template <>
const option_table<ae_link_speed>& options_of<ae_link_speed>();
template <>
const option_table<ae_mode>& options_of<ae_mode>();
template <>
const option_table<ae_phy_mode>& options_of<ae_phy_mode>();
template <>
const option_table<ae_spoofing_direction>& options_of<ae_spoofing_direction>();
template <>
const option_table<tesknorrel_link_speed>& options_of<tesknorrel_link_speed>();

} // namespace zar::core
