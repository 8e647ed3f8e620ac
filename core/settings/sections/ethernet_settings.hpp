#pragma once

#include "core/options/ethernet_options.hpp"
#include "core/options/sfp_options.hpp"
#include "core/settings/addresses.hpp"
#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The link of a standard Ethernet port, one byte per setting. `led_mode` is carried unread.
struct ethernet_settings {
    bool full_duplex;
    ethernet_link_speed link_speed;
    bool auto_negotiate;
    std::uint8_t led_mode;
    reserved<4> reserved_0;
};

// One Ethernet port of any kind (standard, T1, T1S): link flags, IPv4 configuration and port flags.
struct ethernet2_settings {
    // Byte 0, from bit 0.
    struct bit_pack {
        bit_field<bool, 1> full_duplex;
        bit_field<bool, 1> auto_negotiate;
        bit_field<bool, 1> enable_tcp_ip;
        bit_field<bool, 1> rtsp_enable;
        bit_field<bool, 1> enable_device_hosting;
        bit_field<bool, 1> disable_config;
        bit_field<bool, 1> zar_sfp;
        bit_field<bool, 1> comm_in_use;
    };

    // Bytes 14 and 15 as one little-endian word, from bit 0. `port_dest` is the port number the tap
    // form gives each port of a tapped pair.
    struct eflags {
        bit_field<bool, 1> link_mode;
        bit_field<ae_phy_mode, 1> phy_mode;
        bit_field<bool, 1> auto_mode;
        bit_field<bool, 1> ip_config;
        bit_field<sfp_id, 4> sfp_port_id;
        bit_field<bool, 1> cut_through;
        bit_field<bool, 1> snf_tap;
        bit_field<bool, 1> disable_tap;
        bit_field<bool, 1> tx_receipts;
        bit_field<bool, 1> tcp_comm;
        bit_field<std::uint8_t, 2> port_dest;
        bit_field<bool, 1> tc10_fwd;
    };

    core::bit_pack<bit_pack, 1> flags;
    ethernet_link_speed link_speed;
    ipv4_address ip;
    ipv4_address net_mask;
    ipv4_address gateway;
    core::bit_pack<eflags, 2> extended_flags;
};

#pragma pack(pop)

ZAR_SETTINGS_FIELDS(ethernet_settings, 8, (full_duplex)(link_speed)(auto_negotiate)(led_mode)(reserved_0));
ZAR_SETTINGS_FIELDS(
    ethernet2_settings::bit_pack, 8,
    (full_duplex)(auto_negotiate)(enable_tcp_ip)(rtsp_enable)(enable_device_hosting)(disable_config)(zar_sfp)(comm_in_use));
ZAR_SETTINGS_FIELDS(
    ethernet2_settings::eflags, 12,
    (link_mode)(phy_mode)(auto_mode)(ip_config)(sfp_port_id)(cut_through)(snf_tap)(disable_tap)(tx_receipts)(tcp_comm)(port_dest)(tc10_fwd));
ZAR_SETTINGS_FIELDS(ethernet2_settings, 16, (flags)(link_speed)(ip)(net_mask)(gateway)(extended_flags));

} // namespace zar::core
